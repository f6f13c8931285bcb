#include "tfrmintegracaolider.h"

#include "exportalider.h"

TfrmIntegracaoLider::TfrmIntegracaoLider(QWidget *owner)
    : TfrmExportaPeriodo(owner, "frmIntegracaoLider", QStringLiteral("Integração com a Líder"))
{
}

QString TfrmIntegracaoLider::pergunta() const
{
    return QStringLiteral("Deseja gerar o arquivo para a Líder?");
}

QString TfrmIntegracaoLider::gera(const QDate &inicio, const QDate &fim)
{
    GravaArquivoLider(inicio, fim);
    return QStringLiteral("Arquivo C:\\bkp\\LiderEntradas.txt gravado com sucesso.");
}
