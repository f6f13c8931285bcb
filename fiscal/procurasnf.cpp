/*
 * Sets up the pickers through which the pad-note and service-invoice screens find a customer, a
 * product, a service or a stored note. The four lookups only configure SearchDialog and, when
 * their owner is the expected screen, register a callback that hands it the chosen key. The two
 * note searches fill a grid of their own: a change in a search field runs Pesquisa, which reloads
 * the rows, and choosing a row runs DBGrid1DblClick, which passes its numtranssaida to the
 * parent's Localiza and then accepts.
 */
#include "procurasnf.h"

#include "tfrmdigitacaoblocoseried.h"
#include "tfrmgeradornfservico.h"

#include "fiscal/comum.h"
#include "fiscal/notaalteravel.h"
#include "platform/leituranumeros.h"
#include "platform/like.h"
#include "platform/routines.h"
#include "sales/gruporadios.h"
#include "shell/fieldbinding.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmProcCliSerieD::TfrmProcCliSerieD(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcCliSerieD"));
    setWindowTitle(QStringLiteral("Procura Cliente"));
    Tamanho(this);
    setPrompt(QStringLiteral("Digite o nome do cliente:"));
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addSearchColumn(QStringLiteral("cliente"));
    // The cast gives null for a missing owner or one of another class; no callback is then
    // registered and the choice is handed to no screen. The lambda keeps the bare pointer, so the
    // screen has to be alive whenever a choice is made.
    if (auto *tela = qobject_cast<TfrmDigitacaoBlocoSerieD *>(owner))
        setCallback([tela](const QVariant &c) { tela->ClienteEscolhido(c.toInt()); });
}

TfrmProcuraProdutoSerieD::TfrmProcuraProdutoSerieD(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcuraProdutoSerieD"));
    setWindowTitle(QStringLiteral("Procura de Produto"));
    Tamanho(this);
    setPrompt(QStringLiteral("Digite a descrição do produto:"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    // The product key goes over as 64 bits, unlike the customer's: a codprod above 2147483647
    // would not fit what toInt returns.
    if (auto *tela = qobject_cast<TfrmDigitacaoBlocoSerieD *>(owner))
        setCallback([tela](const QVariant &c) { tela->ProdutoEscolhido(c.toLongLong()); });
}

// Same table, key and columns as TfrmProcCliSerieD, for another screen; a change to the customer
// columns has to be made in both to keep them alike.
TfrmProcCli::TfrmProcCli(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcCli"));
    setWindowTitle(QStringLiteral("Procura de Clientes"));
    Tamanho(this);
    setPrompt(QStringLiteral("Digite o nome do cliente:"));
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addSearchColumn(QStringLiteral("cliente"));
    if (auto *tela = qobject_cast<TfrmGeradorNFServico *>(owner))
        setCallback([tela](const QVariant &c) { tela->ClienteEscolhido(c.toInt()); });
}

TfrmProcServico::TfrmProcServico(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcServico"));
    setWindowTitle(QStringLiteral("Procura Serviços"));
    Tamanho(this);
    setPrompt(QStringLiteral("Digite a descrição do serviço:"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    // Services share cadprod with the other products, so without this condition the list would
    // offer both.
    setFilter(QStringLiteral("revenda = ?"), {QStringLiteral("N")});
    if (auto *tela = qobject_cast<TfrmGeradorNFServico *>(owner))
        setCallback([tela](const QVariant &c) { tela->ServicoEscolhido(c.toLongLong()); });
}

TfrmProcNF::TfrmProcNF(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmProcNF"));
    setWindowTitle(QStringLiteral("Procura de Nota Fiscal"));
    resize(800, 480);
    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo:"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // Pesquisa reads id 0 as the coupons, so "Cupom Fiscal" has to stay the first caption.
    tipos = GrupoDeRadios(RadioGroup1, {QStringLiteral("Cupom Fiscal"), QStringLiteral("Nota Fiscal")},
                          QStringLiteral("rbTipo"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    // Zero means no filter by number. It is set before textChanged is connected, so it starts no
    // search.
    Edit2 = new QLineEdit(QStringLiteral("0"), Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    InstalaFiltroNumero(Edit2);
    NomeiaCampoNumero(Edit2, QStringLiteral("Nº Nota:"));
    auto *top = new QGridLayout(Panel1);
    top->addWidget(RadioGroup1, 0, 0, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel1), 0, 1);
    top->addWidget(Edit1, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Nº Nota:"), Panel1), 1, 1);
    top->addWidget(Edit2, 1, 2);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The names are those of the fields Pesquisa selects. It also selects numtranssaida, which has
    // no column here but is what DBGrid1DblClick reads.
    DBGrid1->setColunas({{QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("serie"), QStringLiteral("Série")},
                         {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("cfop"), QStringLiteral("CFOP")},
                         {QStringLiteral("vlprod"), QStringLiteral("Vl. Produtos"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("vlnota"), QStringLiteral("Vl. Nota"), QStringLiteral("##,##0.00")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    // Connected after the fields and the grid exist, because Pesquisa uses them all whichever one
    // changed. Each edit of the text queries again.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
    // The 0 comes back only on leaving the field, so that it can be cleared and another number
    // typed. Putting it back fires textChanged and repeats the search with the same filter, as
    // empty text already counts as 0.
    AoSairDoCampo(Edit2, [this](QWidget *) {
        if (Edit2->text().trimmed().isEmpty())
            Edit2->setText(QStringLiteral("0"));
    });
    // idClicked answers a click, not a button checked by code; code that changes the type has to
    // call Pesquisa itself.
    connect(tipos, &QButtonGroup::idClicked, this, [this] { Pesquisa(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    Pesquisa();
}

void TfrmProcNF::Pesquisa()
{
    // The inner join leaves out a note whose codcli has no row in cadcliente. In the series test,
    // <=> gives 0 for a null serie where = would give null, so such a note is listed under "Nota
    // Fiscal" instead of under neither type.
    QString sql = QStringLiteral("SELECT c.codcli, c.cliente, n.numnota, n.serie, n.cfop, n.vlprod, n.vlnota,"
                                 " n.numtranssaida, n.dtemissao FROM cadcliente c JOIN nfsaidas n ON n.codcli = c.codcli"
                                 " WHERE c.cliente LIKE ?")
                  + QLatin1String(kLikeEscape)
                  // The pad notes, told by what they are: a coupon is of
                  // series D (in any spelling), a pad note of any other series
                  // (NF1 as made, or another it was moved to).
                  + QStringLiteral(" AND ") + SqlEspecieNota(QStringLiteral("n"), EspecieNota::Bloco)
                  + QStringLiteral(" AND (UPPER(TRIM(n.serie)) <=> 'D') = ?");
    // The values follow the order of the question marks: name, type, then the number if there is
    // one. With "Nota Fiscal" and 120 typed, they are the name's pattern, 0 and 120.
    QVariantList valores{PadraoPrefixo(Edit1->text()), tipos->checkedId() == 0 ? 1 : 0};
    // Text that is empty or no whole number converts to 0 and so drops the filter.
    const qint64 numero = Edit2->text().trimmed().toLongLong();
    if (numero != 0) {
        sql += QStringLiteral(" AND n.numnota = ?");
        valores << numero;
    }
    DBGrid1->carregaOuAvisa(sql + QStringLiteral(" ORDER BY n.dtemissao, n.numnota, c.cliente"), valores);
}

void TfrmProcNF::DBGrid1DblClick()
{
    // With no current row the dialog stays open and nothing is located.
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // Under a parent of another class the dialog still closes as accepted, but no note is located.
    if (auto *tela = qobject_cast<TfrmDigitacaoBlocoSerieD *>(parentWidget()))
        tela->Localiza(r.value(QStringLiteral("numtranssaida")).toLongLong());
    accept();
}

TfrmProcNota::TfrmProcNota(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmProcNota"));
    setWindowTitle(QStringLiteral("Localiza Nota"));
    resize(760, 460);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    auto *top = new QGridLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente:"), Panel1), 0, 0);
    top->addWidget(Edit1, 0, 1);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("vlnota"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    Pesquisa();
}

void TfrmProcNota::Pesquisa()
{
    // The name's pattern is the only bound value; the kind of note comes as SQL text from
    // SqlEspecieNota. Rows are sorted by customer first, not by date as in TfrmProcNF.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT n.numtranssaida, n.numnota, n.dtemissao, c.cliente, n.vlnota"
                                           " FROM cadcliente c JOIN nfsaidas n ON n.codcli = c.codcli WHERE ")
                                + SqlEspecieNota(QStringLiteral("n"), EspecieNota::Servico)
                                + QStringLiteral(" AND c.cliente LIKE ?") + QLatin1String(kLikeEscape)
                                + QStringLiteral(" ORDER BY c.cliente, n.numnota"),
                            {PadraoPrefixo(Edit1->text())});
}

void TfrmProcNota::DBGrid1DblClick()
{
    // Reads the whole record, since numtranssaida is selected but not shown; dropping it from the
    // SELECT would leave Localiza with 0.
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    if (auto *tela = qobject_cast<TfrmGeradorNFServico *>(parentWidget()))
        tela->Localiza(r.value(QStringLiteral("numtranssaida")).toLongLong());
    accept();
}
