/*
 * Shows a customer's limit, totals and titles, opens the order behind a title and prints the whole
 * analysis as text pages. carrega() fills the panel for one customer and limpa() empties it;
 * m_codcli is 0 while no customer is loaded, which blocks printing and reloading. m_comanda
 * decides the first two columns and the sorting, on the screen and on paper alike. Printing
 * queries titles and totals again, because the cheque checkbox applies to the paper and not to the
 * grids. The printed body moves down through LinhaAtual, which has to be set before the first line
 * is printed.
 */
#include "painelanalisecredito.h"

#include "telascredito.h"

#include "masterdata/comum.h"
#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/screenregistry.h"
#include "shell/tfrmmodelo.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using AnaliseCredito::Titulo;
using AnaliseCredito::Totais;

namespace {

// Its length of 9 characters also serves as the width limit for the summary figures in
// btnImprimirClick(), so a longer mask raises that limit as well.
const QString kMascaraValor = QStringLiteral("##,##0.00");
// Used for the checkbox and for the small note on the printed header, so the paper names the
// choice in the same words.
const QString kCaptionChequePre = QStringLiteral("Não Colocar o Cheque Pré-datado");

// Body lines of a printed page: the header takes lines 1 to 6, the body
// starts on 8 and stops short of the perforation.
constexpr int kPrimeiraLinha = 8;
// The page is set to 66 lines in btnImprimirClick(); this leaves the last two free.
constexpr int kUltimaLinha = 64;

// An invalid date gives an empty text, so a title without that date shows a blank cell.
QString dataBr(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QLabel *rotuloValor(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(80);
    return l;
}

// The last column, the value, takes up the width left over in the grid.
QTableView *gradeEsticada(QWidget *parent, QStandardItemModel *model, const char *name)
{
    auto *g = CriaGrade(parent, name, model);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Data kept on the first cell of a grid row. The visible columns change with m_comanda and may not
// show the order number at all, so abrePedido() reads it from here and not from the cell's text.
enum Papel { NumPed = Qt::UserRole + 1, Avulso };

// A line of the customer's head: one field at column 1, one at 50 (96
// columns at 12 cpi). A left text longer than its 49 columns narrows (17 or
// 20 cpi); one longer even at 20 cpi (an 80-character name) pushes the
// right field along, one column after its end. The right field narrows to
// what is left before the page's edge. Short texts print as they always did.
void CabecalhoDoCredito(TextPrinter &rd, int linha, const QString &esquerda, const QString &direita)
{
    TextStyle e;
    // 49 columns are what is left of column 50, where the right field normally begins.
    e.pitch = PassoQueCabe(esquerda, 49);
    if (e.pitch == 12)
        rd.imp(linha, 1, esquerda);
    else
        rd.impf(linha, 1, esquerda, e);
    // Converts the length to 12 cpi columns, rounded up. A label of 10 characters with a name of
    // 80 makes 90 characters; at 20 cpi that is (1080 + 19) / 20 = 54 columns.
    const int fim = int((esquerda.size() * 12 + e.pitch - 1) / e.pitch);   // the last column it takes
    // Adding 2 keeps one blank column between the fields. With an end at 54 the right field begins
    // at 56, which leaves it 97 - 56 = 41 columns up to column 96.
    const int coluna = std::max(50, fim + 2);
    TextStyle d;
    d.pitch = PassoQueCabe(direita, 97 - coluna);
    if (d.pitch == 12)
        rd.imp(linha, coluna, direita);
    else
        rd.impf(linha, coluna, direita, d);
}

} // namespace

PainelAnaliseCredito::PainelAnaliseCredito(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PainelAnaliseCredito"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);

    // Limit and observations of the customer, kept by the register itself.
    auto *topo = new QHBoxLayout;
    auto *limites = new QGridLayout;
    lblLimCred = rotuloValor(this, "lblLimCred");
    lblLimUtilizado = rotuloValor(this, "lblLimUtilizado");
    lblSaldoLimite = rotuloValor(this, "lblSaldoLimite");
    limites->addWidget(new QLabel(QStringLiteral("Limite de Crédito Concedido:"), this), 0, 0);
    limites->addWidget(lblLimCred, 0, 1);
    limites->addWidget(new QLabel(QStringLiteral("Limite de Crédito Utilizado:"), this), 1, 0);
    limites->addWidget(lblLimUtilizado, 1, 1);
    limites->addWidget(new QLabel(QStringLiteral("Saldo Limite de Crédito:"), this), 2, 0);
    limites->addWidget(lblSaldoLimite, 2, 1);
    limites->setRowStretch(3, 1);
    topo->addLayout(limites);
    auto *obs = new QVBoxLayout;
    obs->addWidget(new QLabel(QStringLiteral("Observações:"), this));
    mmoObs = new QPlainTextEdit(this);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setReadOnly(true);
    mmoObs->setMaximumHeight(70);
    obs->addWidget(mmoObs);
    topo->addLayout(obs, 1);
    lay->addLayout(topo);

    // Totals.
    auto *totais = new QGroupBox(QStringLiteral("Totais"), this);
    auto *gt = new QGridLayout(totais);
    lblQtCompras = rotuloValor(totais, "lblQtCompras");
    lblTotCompras = rotuloValor(totais, "lblTotCompras");
    lblQtAberto = rotuloValor(totais, "lblQtAberto");
    lblTotAberto = rotuloValor(totais, "lblTotAberto");
    lblQtQuitado = rotuloValor(totais, "lblQtQuitado");
    lblTotQuitado = rotuloValor(totais, "lblTotQuitado");
    lblQtAtrasados = rotuloValor(totais, "lblQtAtrasados");
    lblTotAtraso = rotuloValor(totais, "lblTotAtraso");
    lblMaxAtraso = rotuloValor(totais, "lblMaxAtraso");
    // Puts one line into the totals grid. A null label leaves its cell empty, as the number and
    // the value of the late titles stand on separate lines.
    const auto linha = [&](int l, const QString &titulo, QLabel *qt, QLabel *total) {
        gt->addWidget(new QLabel(titulo, totais), l, 0);
        if (qt)
            gt->addWidget(qt, l, 1);
        if (total)
            gt->addWidget(total, l, 2);
    };
    gt->addWidget(new QLabel(QStringLiteral("Qtde."), totais), 0, 1, Qt::AlignRight);
    gt->addWidget(new QLabel(QStringLiteral("Valor"), totais), 0, 2, Qt::AlignRight);
    linha(1, QStringLiteral("Total em Compras:"), lblQtCompras, lblTotCompras);
    linha(2, QStringLiteral("Total em Aberto:"), lblQtAberto, lblTotAberto);
    linha(3, QStringLiteral("Total Quitado:"), lblQtQuitado, lblTotQuitado);
    linha(4, QStringLiteral("Total em Atraso:"), nullptr, lblTotAtraso);
    linha(5, QStringLiteral("Qt. Títulos Atrasados:"), lblQtAtrasados, nullptr);
    linha(6, QStringLiteral("Máximo Atraso:"), lblMaxAtraso, nullptr);
    gt->setColumnStretch(3, 1);
    lay->addWidget(totais);

    // The two lists of titles.
    qryAberto = new QStandardItemModel(0, 6, this);
    qryAberto->setHorizontalHeaderLabels({QStringLiteral("Pedido"), QStringLiteral("Moeda"),
                                          QStringLiteral("Faturamento"), QStringLiteral("Vencimento"),
                                          QStringLiteral("Atraso"), QStringLiteral("Valor")});
    qryQuitado = new QStandardItemModel(0, 6, this);
    qryQuitado->setHorizontalHeaderLabels({QStringLiteral("Pedido"), QStringLiteral("Moeda"),
                                           QStringLiteral("Vencimento"), QStringLiteral("Quitação"),
                                           QStringLiteral("Atraso"), QStringLiteral("Valor")});
    auto *caixaAberto = new QGroupBox(QStringLiteral("Contas Receber em Aberto"), this);
    auto *caixaQuitado = new QGroupBox(QStringLiteral("Contas Receber Quitadas"), this);
    grdAberto = gradeEsticada(caixaAberto, qryAberto, "grdAberto");
    grdQuitado = gradeEsticada(caixaQuitado, qryQuitado, "grdQuitado");
    (new QVBoxLayout(caixaAberto))->addWidget(grdAberto);
    (new QVBoxLayout(caixaQuitado))->addWidget(grdQuitado);
    auto *grades = new QHBoxLayout;
    grades->addWidget(caixaAberto);
    grades->addWidget(caixaQuitado);
    lay->addLayout(grades, 1);

    auto *base = new QHBoxLayout;
    chkChequePre = new QCheckBox(kCaptionChequePre, this);
    chkChequePre->setObjectName(QStringLiteral("chkChequePre"));
    btnImprimir = CriaBotao(this, "btnImprimir", QStringLiteral("Imprimir Análise de Crédito"));
    base->addWidget(chkChequePre);
    base->addStretch(1);
    base->addWidget(btnImprimir);
    lay->addLayout(base);

    connect(btnImprimir, &QPushButton::clicked, this, &PainelAnaliseCredito::btnImprimirClick);
    connect(grdAberto, &QTableView::doubleClicked, this, [this] { abrePedido(true); });
    connect(grdQuitado, &QTableView::doubleClicked, this, [this] { abrePedido(false); });
    // Enter on a grid opens the order too. A shortcut is seen before the
    // screen's own Enter-to-next-field handling.
    for (QTableView *g : {grdAberto, grdQuitado}) {
        // Captured by value below, since the loop variable is gone by the time a key is pressed.
        const bool aberto = g == grdAberto;
        // Qt tells the main Enter key (Key_Return) from the keypad's (Key_Enter), so each needs
        // its own shortcut.
        for (const auto tecla : {Qt::Key_Return, Qt::Key_Enter}) {
            auto *atalho = new QShortcut(QKeySequence(tecla), g);
            // Active only while the grid itself has the focus. With the default window-wide
            // context the same key on both grids would be ambiguous, and Qt would activate
            // neither.
            atalho->setContext(Qt::WidgetShortcut);
            connect(atalho, &QShortcut::activated, this, [this, aberto] { abrePedido(aberto); });
        }
    }

    // Needs every label, model and button above to exist, so it stays at the end.
    limpa();
}

// Returns the panel to the state without a customer. The comanda layout and the cheque checkbox
// are left as they are, so they carry over to the next customer.
void PainelAnaliseCredito::limpa()
{
    m_codcli = 0;
    m_limcred = 0;
    m_totais = {};
    // Removing the rows keeps the column headings, which the model's clear() would drop as well.
    qryAberto->setRowCount(0);
    qryQuitado->setRowCount(0);
    lblLimCred->setText(FormatarValor(0));
    mmoObs->clear();
    mostraTotais(m_totais);
    lblSaldoLimite->setText(QStringLiteral("0,00"));
    btnImprimir->setEnabled(false);
}

// Sets m_comanda before reloading, because carrega() passes it to the queries for the sorting and
// preencheGrade() chooses the cells by it.
void PainelAnaliseCredito::mostraComanda()
{
    m_comanda = true;
    qryAberto->setHorizontalHeaderLabels({QStringLiteral("Moeda"), QStringLiteral("Comanda"),
                                          QStringLiteral("Faturamento"), QStringLiteral("Vencimento"),
                                          QStringLiteral("Atraso"), QStringLiteral("Valor")});
    qryQuitado->setHorizontalHeaderLabels({QStringLiteral("Moeda"), QStringLiteral("Comanda"),
                                           QStringLiteral("Vencimento"), QStringLiteral("Quitação"),
                                           QStringLiteral("Atraso"), QStringLiteral("Valor")});
    // Rows already shown were built for the former columns, so they are loaded again; without a
    // customer the new headings are enough.
    if (m_codcli)
        carrega(m_codcli);
}

// Empties the panel first, so an unknown codcli leaves no figures of the previous customer behind.
// In that case printing stays disabled and `carregado` is not emitted.
void PainelAnaliseCredito::carrega(int codcli)
{
    limpa();
    const auto cli =
        Db::first(QStringLiteral("select ifnull(limcred, 0), obs from cadcliente where codcli = ?"), {codcli});
    if (!cli)
        return;
    // Set only after the record was found, so a value other than 0 means the customer was read.
    m_codcli = codcli;
    m_limcred = cli->value(0).toDouble();
    lblLimCred->setText(FormatarValor(m_limcred));
    mmoObs->setPlainText(cli->value(1).toString());

    preencheGrade(qryAberto, AnaliseCredito::TitulosAbertos(codcli, false, m_comanda), true);
    preencheGrade(qryQuitado, AnaliseCredito::TitulosQuitados(codcli, m_comanda), false);
    // The screen always counts all cheques: the checkbox is not consulted here, only when
    // printing.
    m_totais = AnaliseCredito::CalculaTotais(codcli);
    mostraTotais(m_totais);
    lblSaldoLimite->setText(AnaliseCredito::SaldoLimiteCredito(m_limcred, m_totais.totAberto));
    btnImprimir->setEnabled(true);
    // Emitted last, so a receiver finds the grids, totals and balance already filled.
    emit carregado(codcli);
}

// Replaces the rows of one grid. `aberto` selects both the colour and the dates: open titles show
// invoice and due date, settled ones due and settlement date.
void PainelAnaliseCredito::preencheGrade(QStandardItemModel *model, const QList<Titulo> &titulos, bool aberto)
{
    model->setRowCount(0);
    // Open titles past due in red, settled ones paid late in blue.
    const QColor cor = aberto ? QColor(Qt::red) : QColor(Qt::blue);
    for (const Titulo &t : titulos) {
        // The cells must follow the headings of the current layout: order number and payment kind,
        // or payment kind and comanda with m_comanda. An order number of 0 is shown as blank.
        QList<QStandardItem *> linha{
            m_comanda ? celula(t.moeda) : celula(t.numped ? QString::number(t.numped) : QString(), true),
            m_comanda ? celula(t.comanda, true) : celula(t.moeda),
            celula(dataBr(aberto ? t.dtfaturamento : t.dtvencimento)),
            celula(dataBr(aberto ? t.dtvencimento : t.dtquitacao)),
            celula(QString::number(t.dias), true),
            celula(FormatarValor(t.vlliq), true),
        };
        // The number is stored in both layouts, also when no column shows it.
        linha[0]->setData(t.numped, NumPed);
        linha[0]->setData(t.avulso, Avulso);
        // Zero means due today or paid on the due date, so it keeps the normal colour.
        if (t.dias > 0)
            for (QStandardItem *i : linha)
                i->setForeground(cor);
        model->appendRow(linha);
    }
}

// Writes the figures only; the balance label is set by the callers, as it also depends on the
// limit.
void PainelAnaliseCredito::mostraTotais(const Totais &t)
{
    lblMaxAtraso->setText(FormatFloat(QStringLiteral("##,## dias"), t.maxAtraso));
    lblQtQuitado->setText(QString::number(t.qtQuitado));
    lblTotQuitado->setText(FormatarValor(t.totQuitado));
    lblQtAtrasados->setText(QString::number(t.qtAtraso));
    lblTotAtraso->setText(FormatarValor(t.totAtraso));
    lblQtCompras->setText(QString::number(t.qtCompras));
    lblTotCompras->setText(FormatarValor(t.totCompras));
    lblQtAberto->setText(QString::number(t.qtAberto));
    lblTotAberto->setText(FormatarValor(t.totAberto));
    // The limit used is the open total itself, so both labels show the same amount.
    lblLimUtilizado->setText(FormatarValor(t.totAberto));
}

// Opens the order of the selected row, from a double click or from Enter. Enter also works on a
// grid without a selection, hence the check for a valid index.
void PainelAnaliseCredito::abrePedido(bool aberto)
{
    QTableView *g = aberto ? grdAberto : grdQuitado;
    const QModelIndex atual = g->currentIndex();
    if (!atual.isValid()) {
        Dialogs::warning(QStringLiteral("Não há item selecionado"));
        return;
    }
    // Column 0 is read whichever cell is selected, since only that one carries the stored data.
    const QStandardItem *item = (aberto ? qryAberto : qryQuitado)->item(atual.row(), 0);
    if (item->data(Avulso).toString() == QLatin1String("S")) {
        Dialogs::warning(QStringLiteral("Este lançamento é avulso, não está vinculado a um pedido."));
        return;
    }
    // Each list has its own order screen, chosen by the grid the title came from.
    const QString tela = aberto ? QStringLiteral("TfrmPedidoConsulta2") : QStringLiteral("TfrmPedidoConsulta");
    // The credit screens are registered here on first need, when nobody has done so before.
    if (!ScreenRegistry::has(tela))
        RegistraTelasCredito();
    // open() receives only the screen's name and its parent, so the order number is left in
    // NumPedConsulta() beforehand.
    NumPedConsulta() = item->data(NumPed).toLongLong();
    ScreenRegistry::open(tela, this);
}

// Lays out the open titles, the settled ones if wanted, and a summary. The checkbox filters the
// open list and the totals; the settled list has no such filter.
void PainelAnaliseCredito::btnImprimirClick()
{
    if (!m_codcli)
        return;
    const int codcli = m_codcli;
    const bool semChequePre = chkChequePre->isChecked();
    const QList<Titulo> abertos = AnaliseCredito::TitulosAbertos(codcli, semChequePre, m_comanda);
    const QList<Titulo> quitados = AnaliseCredito::TitulosQuitados(codcli, m_comanda);
    const Totais totais = AnaliseCredito::CalculaTotais(codcli, semChequePre);
    const auto cli = Db::first(QStringLiteral("select cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf,"
                                              " tel1, tel2 from cadcliente where codcli = ?"),
                               {codcli});
    // The customer's record may have been removed since the panel was loaded.
    if (!cli)
        return;
    const auto campo = [&](const char *nome) { return cli->value(QString::fromLatin1(nome)).toString(); };

    TextPrinter rd;
    rd.setPageSize(66, 96);
    rd.setDefaultPitch(12);
    rd.setSemAcento(true);
    rd.setTitle(QStringLiteral("Análise de Crédito"));
    rd.setPageStart([&](int) {
        TextStyle expandido;
        expandido.expanded = true;
        rd.impc(1, 45, QStringLiteral("Análise de Crédito"), expandido);
        if (semChequePre) {
            TextStyle miudo;
            miudo.pitch = 20;
            rd.impf(1, 1, kCaptionChequePre, miudo);
        }
        // A CPF that is empty or just "." counts as none, and the CNPJ is printed in its place.
        const QString cpf = campo("cpf").trimmed();
        CabecalhoDoCredito(rd, 3, QStringLiteral("Cliente.: ") + campo("cliente"),
                           cpf != QLatin1String(".") && !cpf.isEmpty() ? QStringLiteral("CPF.....: ") + campo("cpf")
                                                                       : QStringLiteral("CNPJ....: ") + campo("cnpj"));
        CabecalhoDoCredito(rd, 4, QStringLiteral("Endereço: ") + campo("endereco") + QStringLiteral(", ") + campo("numero"),
                           QStringLiteral("Telefone: ") + campo("tel1") + QStringLiteral("/") + campo("tel2"));
        CabecalhoDoCredito(rd, 5, QStringLiteral("Bairro..: ") + campo("bairro"),
                           QStringLiteral("Cidade..: ") + campo("cidade") + QStringLiteral(" - ") + campo("uf"));
        rd.imp(6, 1, QString(96, QLatin1Char('-')));
    });

    // Moves n lines down; past the page's end the list goes on on a new
    // page under the repeated header.
    const auto desce = [&](int n) {
        LinhaAtual += n;
        if (LinhaAtual <= kUltimaLinha)
            return false;
        rd.novapagina();
        LinhaAtual = kPrimeiraLinha;
        return true;
    };
    // Prints the heads on the current line without moving down; the caller makes the step.
    const auto cabecalhos = [&] {
        rd.imp(LinhaAtual, 1, QStringLiteral("Moeda"));
        if (m_comanda)
            rd.imp(LinhaAtual, 20, QStringLiteral("Comanda"));
        rd.imp(LinhaAtual, 30, QStringLiteral("Dt.Fatur."));
        rd.imp(LinhaAtual, 45, QStringLiteral("Vencimento"));
        rd.imp(LinhaAtual, 64, QStringLiteral("Atraso"));
        rd.imp(LinhaAtual, 91, QStringLiteral("Valor"));
    };
    const auto lista = [&](const QString &titulo, const QList<Titulo> &titulos) {
        // The title, its heads and a first line stay together.
        if (LinhaAtual + 3 > kUltimaLinha) {
            rd.novapagina();
            LinhaAtual = kPrimeiraLinha;
        }
        TextStyle expandido;
        expandido.expanded = true;
        rd.impf(LinhaAtual, 1, titulo, expandido);
        // The result can be ignored: the check above has made sure that these lines fit.
        desce(2);
        cabecalhos();
        for (const Titulo &t : titulos) {
            if (desce(1)) {
                cabecalhos();
                desce(1);
            }
            TextStyle estilo;
            if (t.dias >= 0)
                estilo.color = QColor(Qt::red);
            // With the comanda column in use the payment kind is cut to 10 columns, so that a long
            // name does not run into the comanda.
            rd.impf(LinhaAtual, 1, m_comanda ? CortaEmColunas(t.moeda, 10) : t.moeda, estilo);
            if (m_comanda)
                rd.impd(LinhaAtual, 27, t.comanda, estilo);
            rd.impf(LinhaAtual, 30, dataBr(t.dtfaturamento), estilo);
            rd.impf(LinhaAtual, 45, dataBr(t.dtvencimento), estilo);
            rd.impd(LinhaAtual, 70, FormatFloat(QStringLiteral("00"), t.dias), estilo);
            rd.impval(LinhaAtual, 87, kMascaraValor, t.vlliq, estilo);
        }
    };

    // The document is opened before LinhaAtual is set, and both come before the first list, whose
    // page check depends on that value.
    rd.abrir();
    LinhaAtual = kPrimeiraLinha;
    if (!abertos.isEmpty())
        lista(QStringLiteral("Contas Receber em Aberto:"), abertos);
    // Answering no adds the settled titles two lines below the open ones; when there are none, the
    // answer makes no difference.
    if (!Dialogs::question(QStringLiteral("Imprimir somente os títulos em aberto?")) && !quitados.isEmpty()) {
        desce(2);
        lista(QStringLiteral("Contas Receber Quitado:"), quitados);
    }

    // The summary is never split over two pages.
    if (LinhaAtual + 8 > kUltimaLinha) {
        // The 8 is the sum of the steps taken below (2 + 1 + 1 + 2 + 1 + 1). A summary that gets
        // another line needs a larger number here, or it could be split after all.
        rd.novapagina();
        LinhaAtual = kPrimeiraLinha - 2;
    }
    TextStyle negrito;
    negrito.pitch = 12;
    negrito.bold = true;
    TextStyle s17;
    s17.pitch = 17;
    // A summary figure in its mask after its label (from 20, 60, 90), or,
    // wider (a sum of titles past 10.000.000,00 ran back over its label),
    // from a blank after the label up to a blank before the next one,
    // narrower when longer.
    const auto valorAposRotulo = [&](int coluna, double valor) {
        // Formatted from whole centavos only to measure the length; a figure that fits is printed
        // from the value itself.
        const QString texto = FormatarCentavos(Centavos(valor));
        // A text such as 12.345,67 has 9 characters and still fits the mask.
        if (texto.size() <= kMascaraValor.size()) {
            rd.impval(LinhaAtual, coluna, kMascaraValor, valor, s17);
            return;
        }
        // A label of 17 characters at 17 cpi takes 12 columns: from column 1 it ends at 12, column
        // 13 stays blank and the box begins at 14. The labels at 40 and 70 give 53 and 83 in the
        // same way. Any column other than 20 and 60 is treated as 90.
        const int inicio = coluna == 20 ? 14 : coluna == 60 ? 53 : 83;
        // The box ends two columns before the next label, at 38 before 40 and at 68 before 70, or
        // at the page's edge, 96.
        const int fim = coluna == 20 ? 38 : coluna == 60 ? 68 : 96;
        rd.impNaCaixa(LinhaAtual, inicio, fim - inicio + 1, texto, s17);
    };
    desce(2);
    rd.impf(LinhaAtual, 1, QStringLiteral("Resumo:"), negrito);
    desce(1);
    rd.impf(LinhaAtual, 1, QStringLiteral("Total em Compras:"), s17);
    valorAposRotulo(20, totais.totCompras);
    rd.impf(LinhaAtual, 40, QStringLiteral("Total em Aberto.:"), s17);
    valorAposRotulo(60, totais.totAberto);
    rd.impf(LinhaAtual, 70, QStringLiteral("Total em Atraso.:"), s17);
    valorAposRotulo(90, totais.totAtraso);
    desce(1);
    rd.impf(LinhaAtual, 1, QStringLiteral("Total Quitado...:"), s17);
    valorAposRotulo(20, totais.totQuitado);
    rd.impf(LinhaAtual, 40, QStringLiteral("Máximo Atraso...:"), s17);
    rd.impf(LinhaAtual, 65, FormatFloat(QStringLiteral("00"), totais.maxAtraso), s17);
    rd.impf(LinhaAtual, 70, QStringLiteral("Qtde. Atrasados.:"), s17);
    rd.impf(LinhaAtual, 95, QString::number(totais.qtAtraso), s17);
    desce(2);
    rd.impf(LinhaAtual, 1, QStringLiteral("Lim. Crédito....:"), s17);
    // The limit is the one read by carrega(), while the totals around it come from the queries
    // made for this printout.
    valorAposRotulo(20, m_limcred);
    desce(1);
    rd.impf(LinhaAtual, 1, QStringLiteral("Lim. Utilizado..:"), s17);
    valorAposRotulo(20, totais.totAberto);
    desce(1);
    rd.impf(LinhaAtual, 1, QStringLiteral("Lim. Disponível.:"), s17);
    // The balance is taken from the label's text, so its thousands points are removed before it is
    // parsed.
    valorAposRotulo(20, ParseValor(RemovePontos(lblSaldoLimite->text())));
    rd.fechar();
}
