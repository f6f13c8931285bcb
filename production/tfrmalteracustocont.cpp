/*
 * Shows one product's stored accounting cost in an edit and writes it back when the exit button is
 * pressed. The constructor reads the product and remembers both the stored number and the text
 * shown for it; btnSairClick compares the edit with that text to choose which value to save. The
 * value goes first to the database and then to the open worksheet, and a refused value keeps the
 * dialog open.
 */
#include "tfrmalteracustocont.h"

#include "planilhacusto.h"
#include "planilhaproduto.h"
#include "tfrmcalculodecustos.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmAlteraCustoCont::TfrmAlteraCustoCont(TfrmCalculoDeCustos *planilha, int codprod)
    : TfrmModelo(planilha), m_planilha(planilha), m_codprod(codprod)
{
    setObjectName(QStringLiteral("frmAlteraCustoCont"));
    setWindowTitle(QStringLiteral("Alteração do Custo Contábil"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnSair);
    top->addStretch(1);
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    auto *form = new QFormLayout(Panel2);
    auto rotulo = [&](const char *nome, const QString &texto) {
        auto *l = new QLabel(Panel2);
        l->setObjectName(QLatin1String(nome));
        form->addRow(texto, l);
        return l;
    };
    lblCodigo = rotulo("lblCodigo", QStringLiteral("Código:"));
    lblCodFabricante = rotulo("lblCodFabricante", QStringLiteral("Código do Fabricante:"));
    lblDescricao = rotulo("lblDescricao", QStringLiteral("Descrição:"));
    edtCustoCont = new QLineEdit(Panel2);
    edtCustoCont->setObjectName(QStringLiteral("edtCustoCont"));
    form->addRow(QStringLiteral("Custo Contábil:"), edtCustoCont);
    DeclaraCampoNumero(edtCustoCont, RegraNumero::valor(2), QStringLiteral("Custo Contábil"));
    const auto r = Db::first(
        QStringLiteral("SELECT codprod, codfabricante, descricao, custocont FROM cadprod WHERE codprod = ?"), {codprod});
    if (r) {
        lblCodigo->setText(r->value(0).toString());
        lblCodFabricante->setText(r->value(1).toString());
        lblDescricao->setText(r->value(2).toString());
        m_custocont = r->value(3).toDouble();
        edtCustoCont->setText(FormatarValor(m_custocont));
    }
    // Taken from the edit after it was filled, so the later comparison is with exactly the text
    // the user saw; retyping the same text counts as unchanged.
    m_mostrado = edtCustoCont->text();
}

bool TfrmAlteraCustoCont::btnSairClick()
{
    // Left as shown, the accounting cost keeps its stored value (a cost the
    // production postings worked out, negative or of more decimals, is not
    // refused nor cut); only a typed one is read.
    ValorLido v{m_custocont, {}};
    if (edtCustoCont->text() != m_mostrado)
        v = LeValorPlanilha(edtCustoCont->text(), QStringLiteral("Custo Contábil"), RegraNumero::valor(2));
    if (!v.erro.isEmpty()) {
        Dialogs::warning(v.erro, QStringLiteral("Atenção"));
        return false;
    }
    // The write runs also for an unchanged cost. A RecusaProducao returns false before the
    // worksheet is touched, so the worksheet does not take over a refused value.
    try {
        GravaCustoContabil(m_codprod, v.valor);
    } catch (const RecusaProducao &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return false;
    }
    m_planilha->mostraCustoContabil(v.valor);
    accept();
    return true;
}
