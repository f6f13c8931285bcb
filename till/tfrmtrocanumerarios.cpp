#include "tfrmtrocanumerarios.h"

#include "baixatitulo.h"

#include <QLineEdit>

TfrmTrocaNumerarios::TfrmTrocaNumerarios(const LinhaPendente &linha, const QString &historico,
                                         const QList<qint64> &codrecs, QWidget *owner)
    : TfrmPlanoTitulos("frmTrocaNumerarios", QStringLiteral("Troca de Numerários"), owner),
      m_titulos(LeTitulosTroca(codrecs)), m_codrecs(codrecs)
{
    monta(linha, m_titulos.total, Sobra::PerguntaCada,
          QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar?"), true);
    Edit1->setText(historico);
}

bool TfrmTrocaNumerarios::conclui()
{
    // A title chosen but not read when the plan was made (settled or gone by
    // then) is no title this plan pays.
    if (m_titulos.codrecs.size() != m_codrecs.size())
        throw RecusaCaixa(MensagemJaQuitado());
    ConcluiTroca(m_linha, Edit1->text(), m_titulos, *plano());
    return true;
}
