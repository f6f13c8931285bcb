/*
 * Shows the purchase cost of one raw material, recalculates it as the inputs are typed and saves
 * it on the way out. The table kCampos drives both the building of the form and the reading of it,
 * tying each edit to a member of CustoMateriaPrima. Values go from the database to m_custo and
 * then to the edits; leaving an input sends them back through CalculaCustoMateriaPrimaDasEdits,
 * and btnSairClick runs that same step before writing.
 */
#include "tfrmcustodamateriaprima.h"

#include "materialdoproduto.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// One row of the form. The column name also names the edit and is its key in m_edits, the member
// pointer says which value the box stands for, and entrada separates typed inputs from calculated,
// read-only results.
struct CampoCusto
{
    const char *coluna;
    const char *rotulo;
    double CustoMateriaPrima::*membro;
    bool entrada;
};
// The order here is the order of the rows on the form, and also the order in which inputs are
// read, so the first bad one from the top is the one reported.
const CampoCusto kCampos[] = {
    {"prcompra", "P. Compra:", &CustoMateriaPrima::prcompra, true},
    {"percipi", "% IPI:", &CustoMateriaPrima::percipi, true},
    {"perc_icms_antec", "% ICMS Antec.:", &CustoMateriaPrima::perc_icms_antec, true},
    {"percfrete", "% Frete:", &CustoMateriaPrima::percfrete, true},
    {"percmargem", "% Margem:", &CustoMateriaPrima::percmargem, true},
    {"vlipi", "Vl. IPI:", &CustoMateriaPrima::vlipi, false},
    {"vl_icms_antec", "Vl ICMS Antec.:", &CustoMateriaPrima::vl_icms_antec, false},
    {"vlfrete", "Vl. Frete:", &CustoMateriaPrima::vlfrete, false},
    {"vlmargem", "Vl. Margem:", &CustoMateriaPrima::vlmargem, false},
    {"pcusto", "P. Custo:", &CustoMateriaPrima::pcusto, false},
};
} // namespace

TfrmCustoDaMateriaPrima::TfrmCustoDaMateriaPrima(QWidget *owner, int codmateria)
    : TfrmModelo(owner), m_codmateria(codmateria)
{
    setObjectName(QStringLiteral("frmCustoDaMateriaPrima"));
    setWindowTitle(QStringLiteral("Custos da Matéria-Prima"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnSair);
    top->addStretch(1);
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });

    auto *form = new QFormLayout(Panel2);
    lblDescricao = new QLabel(Panel2);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    form->addRow(QStringLiteral("Descrição:"), lblDescricao);
    const auto r = Db::first(QStringLiteral("SELECT descricao, prcompra, percipi, perc_icms_antec, percfrete, percmargem"
                                            " FROM cadmateriaprima WHERE codmateria = ?"),
                             {codmateria});
    // With no row for the code, the description stays empty and m_custo keeps its initial values.
    if (r) {
        lblDescricao->setText(r->value(0).toString());
        m_custo.prcompra = r->value(1).toDouble();
        m_custo.percipi = r->value(2).toDouble();
        m_custo.perc_icms_antec = r->value(3).toDouble();
        m_custo.percfrete = r->value(4).toDouble();
        m_custo.percmargem = r->value(5).toDouble();
    }
    // Must come before the loop, which fills the calculated boxes from m_custo.
    CalculaCustoMateriaPrima(m_custo);
    for (const CampoCusto &c : kCampos) {
        auto *e = new QLineEdit(FormatarValor(m_custo.*(c.membro)), Panel2);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(c.coluna));
        e->setReadOnly(!c.entrada);
        if (!c.entrada)
            e->setStyleSheet(c.membro == &CustoMateriaPrima::pcusto ? QStringLiteral("background: #ffff80;")
                                                                     : QStringLiteral("background: #a6caf0;"));
        form->addRow(QString::fromUtf8(c.rotulo), e);
        m_edits.insert(QLatin1String(c.coluna), e);
        m_mostrados.insert(e, e->text());
        DeclaraColunaNumero(e, QStringLiteral("cadmateriaprima"), QLatin1String(c.coluna));
        if (c.entrada) {
            QString rotulo = QString::fromUtf8(c.rotulo);
            // Drops the final colon so that messages name the field plainly: "% IPI:" becomes "%
            // IPI".
            rotulo.chop(1);
            // The same rule is used again when the text is read in
            // CalculaCustoMateriaPrimaDasEdits, so the two must change together.
            DeclaraCampoNumero(e, RegraPlanilha(QLatin1String(c.coluna), 2), rotulo);
            AoSairDoCampo(e, [this](QWidget *) { CalculaCustoMateriaPrimaDasEdits(); });
        }
    }
}

bool TfrmCustoDaMateriaPrima::CalculaCustoMateriaPrimaDasEdits()
{
    // Inputs are gathered in a separate copy, so a box that does not read leaves m_custo as it
    // was, even when earlier boxes were read well.
    CustoMateriaPrima c;
    for (const CampoCusto &campo : kCampos) {
        if (!campo.entrada)
            continue;
        QLineEdit *e = m_edits.value(QLatin1String(campo.coluna));
        // An emptied input counts as zero, and the box is made to show it before its text is
        // compared or read.
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
        QString rotulo = QString::fromUtf8(campo.rotulo);
        rotulo.chop(1);
        // A box still showing the stored value keeps it as stored (not cut
        // to the decimals shown); only what the person typed is read.
        if (e->text() == m_mostrados.value(e)) {
            c.*(campo.membro) = m_custo.*(campo.membro);
            continue;
        }
        const ValorLido v = LeValorPlanilha(e->text(), rotulo, RegraPlanilha(QLatin1String(campo.coluna), 2));
        if (!v.erro.isEmpty()) {
            Dialogs::warning(v.erro, QStringLiteral("Atenção"));
            e->setFocus();
            return false;
        }
        c.*(campo.membro) = v.valor;
    }
    // Only the inputs were set in c; this gives the calculated members before the whole replaces
    // m_custo.
    CalculaCustoMateriaPrima(c);
    m_custo = c;
    for (const CampoCusto &campo : kCampos) {
        QLineEdit *e = m_edits.value(QLatin1String(campo.coluna));
        // Typed boxes keep the person's text; only results are rewritten.
        if (!campo.entrada)
            e->setText(FormatarValor(m_custo.*(campo.membro)));
        // From here the text on show stands for the value just accepted, so the next pass takes
        // that value from m_custo and does not read the text again.
        m_mostrados.insert(e, e->text());
    }
    return true;
}

bool TfrmCustoDaMateriaPrima::btnSairClick()
{
    // Recalculates first, so what is saved matches the boxes. An input that does not read keeps
    // the dialog open with nothing written.
    if (!CalculaCustoMateriaPrimaDasEdits())
        return false;
    try {
        GravaCustoMateriaPrima(m_codmateria, m_custo);
    } catch (const RecusaProducao &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return false;
    }
    // Reached only when the write was not refused; a refusal leaves the dialog open with the typed
    // values.
    accept();
    return true;
}
