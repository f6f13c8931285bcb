/*
 * Supplies the question and the writing step of the period export dialog for Líder, with no choice
 * beyond the period.
 */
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

QString TfrmIntegracaoLider::gera(const QDate &inicio, const QDate &fim, const ProgressoArquivo &progresso)
{
    // The path appears again in the message, so change both together.
    GravaArquivoLider(inicio, fim, QStringLiteral("C:\\bkp\\LiderEntradas.txt"), progresso);
    return QStringLiteral("Arquivo C:\\bkp\\LiderEntradas.txt gravado com sucesso.");
}
