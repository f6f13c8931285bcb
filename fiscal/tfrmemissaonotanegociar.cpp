/*
 * Shows one entry note with its lines, lets the carrier, freight and observation be edited, and
 * prints it. The constructor builds the widgets, fills a missing carrier in the table itself and
 * then calls carrega, which copies the note from the table to the screen. Printing goes through
 * grava, which writes the fields back, and then carrega again, so the table stays the source of
 * what is shown. m_numtransent is the key shared by these steps.
 */
#include "tfrmemissaonotanegociar.h"

#include "imprimenotanegociar.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Longest observation grava accepts. It is checked there because a QPlainTextEdit has no maximum
// length of its own.
constexpr int kTamanhoObs = 255;

// The parent owns the edit. The length passed for each carrier field equals the LEFT() cut in the
// constructor's UPDATE, so a supplier's data fits the edit whole; change the two together.
QLineEdit *campo(QWidget *parent, const char *nome, int tamanho)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    return e;
}

QLabel *rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Blank text becomes a NULL of string type: "  " is stored as NULL and " ABC " as "ABC". This
// matters for the carrier's name, because the constructor's UPDATE looks for a NULL there: a name
// cleared and saved is filled from the supplier again the next time the screen opens.
QVariant textoOuNulo(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

} // namespace

// Opening the screen may already change the note: the carrier fill is written at once, before
// anything is printed or saved. It tests the carrier's name alone, so when that is NULL the
// address, city, state and document numbers are replaced too, whatever they held.
TfrmEmissaoNotaNegociar::TfrmEmissaoNotaNegociar(QWidget *owner, int numtransent)
    : TfrmModelo(owner), m_numtransent(numtransent)
{
    setObjectName(QStringLiteral("frmEmissaoNotaNegociar"));
    setWindowTitle(QStringLiteral("Emissão de Nota a Negociar"));
    resize(980, 640);

    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir Nota"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->addWidget(btnImprimir);
    barra->addStretch(1);
    barra->addWidget(btnSair);

    auto *grpNota = new QGroupBox(QStringLiteral("Nota:"), Panel2);
    auto *gn = new QGridLayout(grpNota);
    lblNumNota = rotulo(grpNota, "lblNumNota");
    lblFornecedor = rotulo(grpNota, "lblFornecedor");
    lblEmissao = rotulo(grpNota, "lblEmissao");
    lblCFOP = rotulo(grpNota, "lblCFOP");
    lblVlNota = rotulo(grpNota, "lblVlNota");
    gn->addWidget(new QLabel(QStringLiteral("Nº Nota:"), grpNota), 0, 0);
    gn->addWidget(lblNumNota, 0, 1);
    gn->addWidget(new QLabel(QStringLiteral("Emissão:"), grpNota), 0, 2);
    gn->addWidget(lblEmissao, 0, 3);
    gn->addWidget(new QLabel(QStringLiteral("Vl Nota:"), grpNota), 0, 4);
    gn->addWidget(lblVlNota, 0, 5);
    gn->addWidget(new QLabel(QStringLiteral("Fornecedor:"), grpNota), 1, 0);
    gn->addWidget(lblFornecedor, 1, 1, 1, 5);
    gn->addWidget(new QLabel(QStringLiteral("CFOP:"), grpNota), 2, 0);
    gn->addWidget(lblCFOP, 2, 1, 1, 5);
    gn->setColumnStretch(5, 1);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("und"), QStringLiteral("UND")},
                         {QStringLiteral("qtent"), QStringLiteral("Qtde."), QStringLiteral("##,##0.0")},
                         {QStringLiteral("prcompra"), QStringLiteral("Vlr. Unit."), QStringLiteral("##,##0.00")},
                         {QStringLiteral("total"), QStringLiteral("Vlr. Total"), QStringLiteral("##,##0.00")}});

    auto *grpTransp = new QGroupBox(QStringLiteral("Transportador:"), Panel2);
    auto *gt = new QGridLayout(grpTransp);
    edtTransportador = campo(grpTransp, "edtTransportador", 60);
    edtEnderecoTrasportador = campo(grpTransp, "edtEnderecoTrasportador", 60);
    edtCidadeTransportador = campo(grpTransp, "edtCidadeTransportador", 40);
    edtUFTransportador = campo(grpTransp, "edtUFTransportador", 2);
    edtIETransportador = campo(grpTransp, "edtIETransportador", 25);
    edtCNPJTransportador = campo(grpTransp, "edtCNPJTransportador", 19);
    edtCPFTransportador = campo(grpTransp, "edtCPFTransportador", 15);
    edtPlacaVeiculo = campo(grpTransp, "edtPlacaVeiculo", 8);
    edtUFVeiculo = campo(grpTransp, "edtUFVeiculo", 2);
    // The order here is the order on screen, filled row by row by the loop below.
    const QList<QPair<QString, QLineEdit *>> campos = {
        {QStringLiteral("Nome:"), edtTransportador},          {QStringLiteral("Endereço:"), edtEnderecoTrasportador},
        {QStringLiteral("Cidade:"), edtCidadeTransportador},   {QStringLiteral("UF:"), edtUFTransportador},
        {QStringLiteral("IE:"), edtIETransportador},           {QStringLiteral("CNPJ:"), edtCNPJTransportador},
        {QStringLiteral("CPF:"), edtCPFTransportador},         {QStringLiteral("Placa do Veículo:"), edtPlacaVeiculo},
        {QStringLiteral("UF do Veículo:"), edtUFVeiculo},
    };
    for (int i = 0; i < campos.size(); ++i) {
        // Three label and edit pairs to a row, each pair taking two columns: i = 4 (IE) gives row
        // 1, label in column 2 and edit in column 3.
        gt->addWidget(new QLabel(campos.at(i).first, grpTransp), i / 3, (i % 3) * 2);
        gt->addWidget(campos.at(i).second, i / 3, (i % 3) * 2 + 1);
    }
    // The option's position is also the value stored in tipofrete: 0 for Emitente, 1 for
    // Destinatário. Reordering the captions would change the meaning of saved notes.
    DBRadioGroup1 = new GrupoOpcoes("DBRadioGroup1", QStringLiteral("Modalidade do Frete:"),
                                    {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}, 2, Panel2);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(70);
    CheckBox2 = new QCheckBox(QStringLiteral("Usar esta observação"), Panel2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *obs = new QHBoxLayout;
    obs->addWidget(new QLabel(QStringLiteral("Observação:"), Panel2));
    obs->addWidget(Memo1, 1);
    obs->addWidget(CheckBox2);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(grpNota);
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(grpTransp);
    corpo->addWidget(DBRadioGroup1);
    corpo->addLayout(obs);

    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // Leaving this way does not call grava, so typed changes are dropped, while the carrier filled
    // on opening stays in the table.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);

    // A note without a carrier takes its supplier as the carrier.
    Db::exec(QStringLiteral(
                 "UPDATE nfentradas n JOIN cadfornec f ON f.codfornec = n.codfornec"
                 " SET n.Transportador = LEFT(f.fornecedor, 60), n.EnderecoTrasportador = LEFT(f.endereco, 60),"
                 " n.CidadeTransportador = LEFT(f.cidade, 40), n.UFTransportador = LEFT(f.uf, 2),"
                 " n.IETransportador = LEFT(f.ie, 25), n.CNPJTransportador = LEFT(f.cgc, 19),"
                 " n.CPFTransportador = LEFT(f.cpf, 15)"
                 " WHERE n.numtransent = ? AND n.Transportador IS NULL"),
             {m_numtransent});
    // After the UPDATE, so that the edits show the carrier just filled in.
    carrega();
}

// Overwrites the labels, edits, observation and freight option with the stored values, so unsaved
// typing is lost; btnImprimirClick calls it after grava for that reason. CheckBox2 is not touched,
// as its state is not stored with the note.
void TfrmEmissaoNotaNegociar::carrega()
{
    // The supplier is required by the inner join: a note whose supplier is not registered counts
    // as not found. The CFOP uses a left join, so a missing one just leaves its description empty.
    const auto nf = Db::first(QStringLiteral("SELECT n.*, f.fornecedor, c.descricao AS natoper"
                                             " FROM nfentradas n JOIN cadfornec f ON f.codfornec = n.codfornec"
                                             " LEFT JOIN cadcfop c ON c.cfop = n.cfop WHERE n.numtransent = ?"),
                              {m_numtransent});
    // The line total is worked out by the query and not stored: 3 units at 2.50 show 7.50. A line
    // whose product is not in cadprod is left out.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT i.codprod, p.descricao, i.und, i.qtent, i.prcompra,"
                                           " i.qtent * i.prcompra AS total FROM nfentradasitens i"
                                           " JOIN cadprod p ON p.codprod = i.codprod"
                                           " WHERE i.numtransent = ? ORDER BY i.codent"),
                            {m_numtransent});
    if (!nf) {
        // With no note there is nothing to save or print. The button is not enabled again by this
        // class, and the fields keep what they had.
        btnImprimir->setEnabled(false);
        return;
    }
    // Reads a column as text, a NULL giving an empty string. It holds nf by reference, so it must
    // not outlive this method.
    const auto s = [&nf](const char *c) { return nf->value(QLatin1String(c)).toString(); };
    lblNumNota->setText(s("numnota"));
    lblFornecedor->setText(s("codfornec") + QStringLiteral(" - ") + s("fornecedor"));
    lblEmissao->setText(nf->value(QStringLiteral("dtemissao")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblCFOP->setText(s("cfop") + QStringLiteral(" - ") + s("natoper"));
    lblVlNota->setText(FormatarValor(nf->value(QStringLiteral("vltotalnf")).toDouble()));
    edtTransportador->setText(s("Transportador"));
    edtEnderecoTrasportador->setText(s("EnderecoTrasportador"));
    edtCidadeTransportador->setText(s("CidadeTransportador"));
    edtUFTransportador->setText(s("UFTransportador"));
    edtIETransportador->setText(s("IETransportador"));
    edtCNPJTransportador->setText(s("CNPJTransportador"));
    edtCPFTransportador->setText(s("CPFTransportador"));
    edtPlacaVeiculo->setText(s("PlacaVeiculo"));
    edtUFVeiculo->setText(s("UFVeiculo"));
    Memo1->setPlainText(s("obs"));
    // Just "0" selects Emitente; NULL, blank or another value selects Destinatário, and the next
    // grava then stores 1 for it.
    DBRadioGroup1->setItemIndex(s("tipofrete").trimmed() == QLatin1String("0") ? 0 : 1);
}

// Writes the fields to the note. False means the observation was too long and nothing was written,
// so the caller must stop.
bool TfrmEmissaoNotaNegociar::grava()
{
    const QString obs = Memo1->toPlainText();
    // 255 characters pass, 256 are refused, and the focus goes back to the text to be shortened.
    if (ContaCaracteres(obs) > kTamanhoObs) {
        Dialogs::warning(QStringLiteral("A observação pode ter no máximo %1 caracteres.").arg(kTamanhoObs));
        Memo1->setFocus();
        return false;
    }
    // The values are bound by position, so the list has to follow the order of the columns, with
    // the key last. The observation is bound as typed, neither trimmed nor turned into NULL when
    // blank, unlike the edits.
    Db::exec(QStringLiteral("UPDATE nfentradas SET Transportador = ?, EnderecoTrasportador = ?,"
                            " CidadeTransportador = ?, UFTransportador = ?, IETransportador = ?,"
                            " CNPJTransportador = ?, CPFTransportador = ?, PlacaVeiculo = ?, UFVeiculo = ?,"
                            " tipofrete = ?, obs = ? WHERE numtransent = ?"),
             {textoOuNulo(edtTransportador), textoOuNulo(edtEnderecoTrasportador), textoOuNulo(edtCidadeTransportador),
              textoOuNulo(edtUFTransportador), textoOuNulo(edtIETransportador), textoOuNulo(edtCNPJTransportador),
              textoOuNulo(edtCPFTransportador), textoOuNulo(edtPlacaVeiculo), textoOuNulo(edtUFVeiculo),
              DBRadioGroup1->itemIndex() == 0 ? 0 : 1, obs, m_numtransent});
    return true;
}

// The order counts: the printing call gets the note's number and not the typed fields, so they are
// saved first. Answering no, or a refused observation, ends it before anything is written or
// printed.
void TfrmEmissaoNotaNegociar::btnImprimirClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja imprimir nota fiscal agora?")))
        return;
    if (!grava())
        return;
    carrega();
    TextPrinter p;
    // The check box is passed as a flag for this printing; the observation itself was saved
    // whether it is ticked or not.
    ImprimeNotaNegociar(p, m_numtransent, CheckBox2->isChecked());
}
