/*
 * Edits one row of contaspagar. The constructor builds the fields from a table, ties each to its
 * column through a FieldBinding and fills them from one SELECT, whose record stays in m_lido.
 * btnSairClick turns the fields back into values, checks them, and compares the stored row with
 * m_lido inside a transaction before it updates. The field table, the SELECT list and the UPDATE
 * share one column order, so a column added to one has to be added to the others at the same
 * place.
 */
#include "tfrmedicaocontpagar.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/lidonatela.h"
#include "platform/marcalivrocaixa.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmEdicaoContPagar::TfrmEdicaoContPagar(qint64 coddebito, QWidget *owner) : TfrmModelo(owner), m_coddebito(coddebito)
{
    setObjectName(QStringLiteral("frmEdicaoContPagar"));
    setWindowTitle(QStringLiteral("Edição de Contas a Pagar"));
    resize(600, 360);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    auto *form = new QFormLayout(Panel2);
    struct Campo
    {
        // A reference to the member pointer, so the loop that creates each widget also sets
        // edtCodFornec, edtValor and the rest.
        QLineEdit *&edit;
        const char *nome;
        const char *rotulo;
        const char *coluna;
        FieldKind tipo;
    };
    const Campo campos[] = {
        {edtCodFornec, "edtCodFornec", "Cód. Fornecedor:", "codfornec", FieldKind::Integer},
        {edtDtLancamento, "edtDtLancamento", "Dt. Lançamento:", "dtlancamento", FieldKind::Date},
        {edtDtVencimento, "edtDtVencimento", "Dt. Vencimento:", "dtvencimento", FieldKind::Date},
        {edtDtPagamento, "edtDtPagamento", "Dt. Pagamento:", "dtpagamento", FieldKind::Date},
        {edtValor, "edtValor", "Valor:", "valor", FieldKind::Float},
        {edtVlPago, "edtVlPago", "Vl. Pago:", "vlpago", FieldKind::Float},
        {edtHistorico, "edtHistorico", "Histórico", "historico", FieldKind::Text},
        {edtCodConta, "edtCodConta", "Cod. Conta:", "codconta", FieldKind::Integer},
    };
    for (const Campo &c : campos) {
        c.edit = c.tipo == FieldKind::Date ? new MaskedDateEdit(Panel2) : new QLineEdit(Panel2);
        c.edit->setObjectName(QLatin1String(c.nome));
        form->addRow(QString::fromUtf8(c.rotulo), c.edit);
        auto b = std::make_unique<FieldBinding>(QLatin1String(c.coluna), c.edit, c.tipo);
        // The label without its colon: "Valor:" gives the caption "Valor", which btnSairClick
        // later hands to the comparison as well.
        b->caption(QString::fromUtf8(c.rotulo).remove(QLatin1Char(':')));
        if (c.tipo == FieldKind::Float)
            b->format(QStringLiteral("##,##0.00")).allowNegative();   // reversed credits are negative payables
        m_campos.push_back(std::move(b));
    }
    // Both limits go by position: back() is codconta, index 6 is historico. An entry inserted
    // before them moves the limits to other fields.
    m_campos.back()->maxLength(11);
    m_campos.at(6)->maxLength(500);

    // With no row for the key the fields stay blank and m_lido stays empty, which the save takes
    // as a deleted row without comparing anything.
    if (const auto r = Db::first(QStringLiteral("SELECT codfornec, dtlancamento, dtvencimento, dtpagamento, valor, vlpago,"
                                                " historico, codconta FROM contaspagar WHERE coddebito = ?"),
                                 {m_coddebito})) {
        m_lido = *r;
        for (int i = 0; i < int(m_campos.size()); ++i)
            m_campos.at(i)->setValue(r->value(i));
    }
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
}

TfrmEdicaoContPagar::~TfrmEdicaoContPagar() = default;

// Three checks run in order: each field's own, the supplier's existence, then the stored row
// against the one read. The first to fail warns and returns false with the dialog still open.
bool TfrmEdicaoContPagar::btnSairClick()
{
    QVariantList valores;
    for (const auto &c : m_campos) {
        const QString problema = c->problem();
        if (!problema.isEmpty()) {
            Dialogs::warning(problema);
            c->widget()->setFocus();
            return false;
        }
        valores.append(c->value());
    }
    const QVariant fornecedor = valores.at(0);
    // The null test comes first, so a blank supplier is refused without a query.
    if (fornecedor.isNull()
        || !Db::first(QStringLiteral("SELECT codfornec FROM cadfornec WHERE codfornec = ?"), {fornecedor})) {
        Dialogs::warning(QStringLiteral("Por favor, informe um fornecedor cadastrado."));
        edtCodFornec->setFocus();
        return false;
    }
    // The key goes last, as the ninth value, to meet the placeholder of WHERE coddebito.
    valores.append(m_coddebito);
    // Every field is written back: a settlement or a change made at another
    // workstation since the row was read here would be written over, so the
    // row is read again under lock and a field changed refuses the save.
    QList<LidoNaTela::Coluna> colunas;
    for (const auto &c : m_campos)
        colunas.append({c->column(), c->caption()});
    // The payment's day, amount and supplier may all change: the days it leaves
    // and reaches are marked with it.
    const LidoNaTela::Conferencia c = Db::emTransacao([&] {
        if (m_lido.isEmpty())
            return LidoNaTela::Conferencia{LidoNaTela::Mudanca::Excluido, m_coddebito};
        const LidoNaTela::Conferencia c =
            LidoNaTela::Confere(LidoNaTela::Tabela::Pagar, m_coddebito, m_lido, colunas);
        if (c.mudou())
            return c;
        // Marked on both sides of the UPDATE: for a payment moved from the 3rd to the 5th, this
        // call runs while the row still says the 3rd, the later one when it says the 5th.
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {m_coddebito});
        Db::exec(QStringLiteral("UPDATE contaspagar SET codfornec = ?, dtlancamento = ?, dtvencimento = ?,"
                                " dtpagamento = ?, valor = ?, vlpago = ?, historico = ?, codconta = ? WHERE coddebito = ?"),
                 valores);
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {m_coddebito});
        return c;
    });
    // The warning waits until the transaction is over, so no lock is held while the message is
    // being read.
    if (c.mudou()) {
        Dialogs::warning(LidoNaTela::MensagemEdicao(c, QStringLiteral("título")));
        return false;
    }
    accept();
    return true;
}
