/*
 * The common body of the delivery control windows: it searches orders by date, delivery state,
 * seller and name, records a delivery date or an entry amount, finds an order by number and prints
 * the list. What varies comes from the Definicao, which gives labels, columns and field names, and
 * from steps such as Selecao, FigurasDaLinha and ImprimeLinha, called at fixed points. Each search
 * gathers the controls into one FiltroEntregas, turns it into SQL and fills the grid, from which
 * the actions and the report then work. The two recording actions search again after writing and
 * go back to the same order.
 */
#include "tfrmcontroleentregamodelo.h"

#include "banking/recusa.h"
#include "platform/leituranumeros.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "platform/clock.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

namespace {
// The position of each text is the number stored in FiltroEntregas::data, and the printed heading
// looks the text up by the same number, so the order here must not change on its own.
const QStringList kDatas = {QStringLiteral("Dt. Pedido"), QStringLiteral("Dt. Faturamento"),
                            QStringLiteral("Dt. Entrega"), QStringLiteral("Dt. Prev. Entrega")};
const QStringList kEstados = {QStringLiteral("Pendentes"), QStringLiteral("Entregues"), QStringLiteral("Todos")};
} // namespace

TfrmControleEntregaModelo::TfrmControleEntregaModelo(QWidget *owner, const Definicao &d)
    : TfrmRelatorioModelo(owner), m_def(d)
{
    resize(900, 600);
    DeclaraPeriodo(QStringLiteral("Período:"), D1, "D1", D2, "D2");
    edtNome = FiltroNome(d.nomeEdit, d.rotuloEdit);
    // The four dates in two columns: in one row, with the filters beside
    // them, the line passes a laptop's width at a large desktop font.
    RadioGroup2 = FiltroOpcoes("RadioGroup2", QStringLiteral("Pesquisa:"), kDatas, 2);
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Filtro:"), kEstados, 3);
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Vendedor"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    segundaLinha()->addWidget(CheckBox1);
    DBLookupComboBox1 = FiltroCombo("DBLookupComboBox1", d.rotuloVendedor);
    DBLookupComboBox1->setEnabled(false);
    DBGrid1 = DeclaraLista("DBGrid1", d.colunas);

    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
        DBLookupComboBox1->setEnabled(marcado);
        // The sellers are loaded before the search so that one is already selected when the filter
        // is built. Searching first would find an empty box and list no orders.
        if (marcado)
            CarregaVendedores();
        btnPesquisarClick();
    });
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { btnPesquisarClick(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget the point arrives in viewport coordinates, so it is mapped from the
    // viewport; mapping from the grid would shift the menu by the header's size.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    // Held in a member so the question can be replaced without touching the actions that ask it.
    // Cancelling gives an empty string, so callers cannot tell it from an empty answer.
    pede = [this](const QString &titulo, const QString &pergunta) {
        return QInputDialog::getText(this, titulo, pergunta);
    };

    const QDate hoje = Clock::today();
    // The default period reaches 30 days back: opened on 31 March, it starts on 1 March.
    D1->setDate(hoje.addDays(-30));
    D2->setDate(hoje);
    RadioGroup2->setItemIndex(0);
    RadioGroup1->setItemIndex(FiltroEntregas::Todos);
}

// Adds an entry to the grid's popup menu, which owns the action. A virtual method called through
// the member pointer still runs its override. The action is returned so the caller can adjust it
// further.
QAction *TfrmControleEntregaModelo::AcaoDoMenu(const char *nome, const QString &texto,
                                               void (TfrmControleEntregaModelo::*acao)())
{
    QAction *a = PopupMenu1->addAction(texto, this, [this, acao] { (this->*acao)(); });
    a->setObjectName(QLatin1String(nome));
    return a;
}

void TfrmControleEntregaModelo::CarregaVendedores()
{
    const QVariant atual = DBLookupComboBox1->currentData();
    DBLookupComboBox1->clear();
    // The nickname is shown when it is not null, otherwise the name, and the list is sorted by the
    // text shown.
    QSqlQuery q = Db::exec(QStringLiteral("SELECT codfunc, IFNULL(Apelido, nome) AS nome FROM cadfunc"
                                          " WHERE recebecomissao = 'S' ORDER BY nome"));
    while (q.next())
        DBLookupComboBox1->addItem(q.value(1).toString(), q.value(0));
    const int i = DBLookupComboBox1->findData(atual);
    // An earlier choice is kept if still listed, otherwise the first seller is taken. With no
    // sellers at all the index stays -1, which the search turns into a filter that matches nobody.
    DBLookupComboBox1->setCurrentIndex(i >= 0 ? i : 0);
}

// Gives 0 when there is no current row, because a missing field converts to 0; the callers take 0
// as no order.
qint64 TfrmControleEntregaModelo::PedidoAtual() const
{
    return DBGrid1->registroAtual().value(m_def.campoPedido).toLongLong();
}

// Selects the first row with this number. If the order is not listed it returns false and leaves
// the selection alone.
bool TfrmControleEntregaModelo::VaiParaPedido(qint64 numped)
{
    for (int i = 0; i < DBGrid1->quantidade(); ++i)
        if (DBGrid1->modelo()->registro(i).value(m_def.campoPedido).toLongLong() == numped) {
            DBGrid1->selectRow(i);
            return true;
        }
    return false;
}

bool TfrmControleEntregaModelo::btnPesquisarClick()
{
    FiltroEntregas f;
    f.data = RadioGroup2->itemIndex();
    // With no date option chosen the period is not read at all, so invalid dates do not block the
    // search and f.periodo stays empty.
    if (f.data >= 0) {
        f.periodo = LePeriodo();
        if (!f.periodo)
            return false;
    }
    f.estado = RadioGroup1->itemIndex() < 0 ? int(FiltroEntregas::Todos) : RadioGroup1->itemIndex();
    if (CheckBox1->isChecked()) {
        // A seller filter with no seller chosen lists nobody's orders.
        f.codfunc = DBLookupComboBox1->currentIndex() >= 0 ? DBLookupComboBox1->currentData().toInt() : -1;
    }
    f.nome = edtNome->text();
    // Comes after the common fields are set and before Selecao reads the filter, so whatever it
    // changes takes part in the query.
    CompletaFiltro(f);
    const TrechoSql s = Selecao(f);
    DBGrid1->carregaOuAvisa(s.sql, s.valores);
    DepoisDaPesquisa();
    return true;
}

void TfrmControleEntregaModelo::InformaDtEntrega()
{
    const qint64 numped = PedidoAtual();
    if (!numped)
        return;
    if (!Dialogs::question(QStringLiteral("Deseja confirmar esta entrega?"), QStringLiteral("Atenção")))
        return;
    const QString texto = pede(QStringLiteral("Data de Entrega"), QStringLiteral("Informe a data de entrega DD/MM/AAAA:"));
    if (texto.trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("Data de entrega não informada."));
        return;
    }
    try {
        // The typed date is read before ConfirmaEntrega is entered, so a Recusa raised while
        // reading it leaves nothing written.
        ConfirmaEntrega(numped, LeDataEntrega(texto), Session::CodUsuario.toInt());
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    btnPesquisarClick();
    // The search has reloaded the grid, so the order must be selected again. It may have left the
    // list, for example under the Pendentes filter, and the result is therefore not needed.
    VaiParaPedido(numped);
}

void TfrmControleEntregaModelo::InformaValorEntrada()
{
    const qint64 numped = PedidoAtual();
    if (!numped)
        return;
    try {
        // An empty result ends the action without a message, while a Recusa is shown to the user.
        const auto valor = LeValorEntrada(pede(QStringLiteral("Valor da Entrada"), QStringLiteral("Informe o valor da entrada")));
        if (!valor)
            return;
        GravaValorEntrada(numped, *valor);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    btnPesquisarClick();
    VaiParaPedido(numped);
}

void TfrmControleEntregaModelo::LocalizaPedido()
{
    const QString texto = pede(QStringLiteral("Localiza pelo número do pedido"), QStringLiteral("Informe o número do pedido"));
    bool ok = false;
    const qint64 numped = ParseInteiro(texto, &ok);
    if (texto.trimmed().isEmpty() || !ok) {
        Dialogs::warning(QStringLiteral("Informe um numero de pedido válido"));
        return;
    }
    // The order is looked up in the database, not in the grid, so a number that does not exist is
    // told apart from an order the current filters leave out.
    const auto r = Db::first(QStringLiteral("SELECT dtpedido FROM pedido WHERE numped = ?"), {numped});
    if (!r) {
        Dialogs::warning(QStringLiteral("Não foi localizado este pedido."));
        return;
    }
    Localizado(numped, r->value(0).toDate());
}

// Here only the number is used: an order outside the current list leaves the selection where it
// was.
void TfrmControleEntregaModelo::Localizado(qint64 numped, const QDate &)
{
    VaiParaPedido(numped);
}

// Prints the name from column 43, wrapped to the width in sala. It stops on the last line it used,
// and the caller makes the advance that ends the record.
void TfrmControleEntregaModelo::ImprimeCliente(TextPrinter &rd, const QString &nome, double sala, LinhasRelatorio &linhas)
{
    const TextoEmCelula cliente = NaCelula(nome, sala, 17);
    for (int k = 0; k < cliente.linhas.size(); ++k) {
        if (k > 0)
            linhas.proxima();
        rd.impf(LinhaAtual, 43, cliente.linhas.at(k), TextStyle{cliente.passo});
    }
}

bool TfrmControleEntregaModelo::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Relatório de Entrega Diária"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int pagina) {
        rd.impc(1, 48, QStringLiteral("Relatório de Entrega Diária"), TextStyle{0, false, false, false, true});
        rd.impd(1, 96, TextoPagina(QStringLiteral("Página "), pagina), TextStyle{20});
        if (CheckBox1->isChecked())
            rd.impf(2, 1, QStringLiteral("Vendedor(a): ") + CortaEmColunas(DBLookupComboBox1->currentText(), 20), TextStyle{17, true});
        rd.impd(2, 96, TextoImpressoPor(), TextStyle{20});
        const int data = RadioGroup2->itemIndex();
        if (data >= 0 && data <= 2)
            rd.impc(2, 48, kDatas.at(data) + QStringLiteral(": ") + D1->text() + QStringLiteral(" a ") + D2->text(),
                    TextStyle{12});
        rd.impd(3, 96, TextoImpressoEm(), TextStyle{20});
        const int estado = RadioGroup1->itemIndex();
        rd.impc(3, 48, QStringLiteral("Filtro: ") + (estado >= 0 ? kEstados.at(estado) : QString()), TextStyle{12, true});
        ImprimeTitulos(rd);
        rd.imp(5, 1, LinhaTracejada);
    });
    // The customer's name (30 characters from 43) keeps what 20 cpi needs.
    ColunasDeValores figuras(rd, ColunasDasFiguras(), k17, 43 + 18 + 1);
    // Every row is measured before printing so that the columns stay the same on all pages. The
    // limit above is worked out in columns of 12 cpi: 30 characters at 20 cpi take 1.5 inches, or
    // 18 columns, and one blank more gives 43 + 18 + 1 = 62.
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        const QStringList f = FigurasDaLinha(r);
        for (int i = 0; i < f.size(); ++i)
            figuras.mede(i, f.at(i));
    }
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 64);
    SomaDinheiro total;
    int quantidade = 0;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        const QStringList f = FigurasDaLinha(r);
        // The figures are printed before ImprimeLinha, because a wrapped customer name moves
        // LinhaAtual past the record's first line.
        for (int i = 0; i < f.size(); ++i)
            figuras.imprime(rd, LinhaAtual, i, f.at(i));
        ImprimeLinha(rd, r, figuras.sala(43), linhas);
        total.somaCentavos(CentavosDe(r.value(m_def.campoTotal)));
        ++quantidade;
        linhas.proxima();
    }
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Resumo:"), TextStyle{12, true});
    linhas.proxima(2);
    rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade:"), TextStyle{12});
    rd.impval(LinhaAtual, 30, QStringLiteral("00"), quantidade, TextStyle{12});
    linhas.proxima();
    // The label fills columns 1 to 11 and column 12 stays blank, which leaves 38 - 12 = 26 columns
    // for the amount ending at 38.
    rd.impf(LinhaAtual, 1, QStringLiteral("Total.....:"), TextStyle{12});
    // From its centavos, checked (the mark past what they hold), ending
    // where its mask from 30 ends, wider ones growing left up to a blank
    // after the label.
    rd.impdNaCaixa(LinhaAtual, 38, 38 - 12, total.texto(), TextStyle{12});
    return true;
}
