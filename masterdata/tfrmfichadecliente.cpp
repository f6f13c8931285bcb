/*
 * Shows one customer's purchase history, taking the customer code from clienteAtual(). The
 * constructor builds the widgets, reads the customer and parameter records, then loads all the
 * purchases through AbreGrid. AbreGrid fills both m_linhas and the grid model, and these must stay
 * row for row the same, because the photo lookup uses the grid's row number as an index into
 * m_linhas. Selecting a row leads to MostraFoto, ticking the date box or searching reloads the
 * list for a period, and printing writes out m_linhas as last loaded without querying the
 * purchases again.
 */
#include "tfrmfichadecliente.h"

#include "clienteatual.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textpage.h"
#include "shell/session.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order must match the header labels in the constructor and the items appended per row in
// AbreGrid; a column added or moved in one has to change in the others too.
enum Coluna { colData, colPedido, colReferencia, colDescricao, colQnt, colValor };

// The mask drops trailing zeros and keeps at most three decimals, so 2.000 shows as 2. Grid and
// printout share it so that both show a quantity alike.
QString Quantidade(double qt)
{
    return FormatFloat(QStringLiteral("0.###"), qt);
}

// The selected row's picture: a reference is a file name, never a path.
bool ReferenciaValida(const QString &referencia)
{
    // A blank reference would ask for a file called just ".jpg", and a separator would lead
    // outside the photo folder. When this is false, MostraFoto goes straight to the logo.
    return !referencia.trimmed().isEmpty() && !referencia.contains(QLatin1Char('/'))
           && !referencia.contains(QLatin1Char('\\')) && referencia != QLatin1String("..");
}

// Returns false without touching the label when the file is missing or is not a readable picture,
// which lets the caller try the next one. The picture is fitted inside the label with its
// proportions kept: 440x220 in the 220x220 label becomes 220x110.
bool CarregaFoto(QLabel *image, const QString &arquivo)
{
    QPixmap p;
    if (!QFileInfo(arquivo).isFile() || !p.load(arquivo))
        return false;
    image->setPixmap(p.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

} // namespace

TfrmFichaDeCliente::TfrmFichaDeCliente(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmFichaDeCliente"));
    setWindowTitle(QStringLiteral("Ficha de Cliente"));
    resize(900, 600);

    // Tool bar: the period and the buttons.
    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    chkData = new QCheckBox(QStringLiteral("Especificar Data"), Panel1);
    chkData->setObjectName(QStringLiteral("chkData"));
    dtpDe = new QDateEdit(Clock::today(), Panel1);
    dtpDe->setObjectName(QStringLiteral("dtpDe"));
    dtpAte = new QDateEdit(Clock::today(), Panel1);
    dtpAte->setObjectName(QStringLiteral("dtpAte"));
    for (QDateEdit *d : {dtpDe, dtpAte}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        // The dates start disabled because the first list is not limited to a period; chkDataClick
        // enables them.
        d->setEnabled(false);
    }
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    barra->addWidget(chkData);
    barra->addWidget(new QLabel(QStringLiteral("De:"), Panel1));
    barra->addWidget(dtpDe);
    barra->addWidget(new QLabel(QStringLiteral("até:"), Panel1));
    barra->addWidget(dtpAte);
    barra->addWidget(btnPesquisar);
    barra->addStretch();
    barra->addWidget(btnImprimir);
    barra->addWidget(btnSair);

    // Work panel: the customer, next visit and total, the grid and the photo.
    auto *corpo = new QGridLayout(Panel2);
    lblCliente = new QLabel(Panel2);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCliente->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblProxVisita = new QLabel(Panel2);
    lblProxVisita->setObjectName(QStringLiteral("lblProxVisita"));
    lblTotalPeriodo = new QLabel(Panel2);
    lblTotalPeriodo->setObjectName(QStringLiteral("lblTotalPeriodo"));
    auto *resumo = new QHBoxLayout;
    resumo->addWidget(new QLabel(QStringLiteral("Próx. Visita..:"), Panel2));
    resumo->addWidget(lblProxVisita);
    resumo->addSpacing(30);
    resumo->addWidget(new QLabel(QStringLiteral("Total Período:"), Panel2));
    resumo->addWidget(lblTotalPeriodo);
    resumo->addStretch();

    qryGrid = new QStandardItemModel(this);
    qryGrid->setHorizontalHeaderLabels({QStringLiteral("Data Visita"), QStringLiteral("Nº Ped."),
                                        QStringLiteral("Referencia"), QStringLiteral("Descrição"),
                                        QStringLiteral("Qnt"), QStringLiteral("Valor")});
    DBGrid1 = CriaGrade(Panel2, "DBGrid1", qryGrid);
    DBGrid1->horizontalHeader()->setSectionResizeMode(colDescricao, QHeaderView::Stretch);

    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(220, 220);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);

    corpo->addWidget(lblCliente, 0, 0, 1, 2);
    corpo->addLayout(resumo, 1, 0, 1, 2);
    corpo->addWidget(DBGrid1, 2, 0);
    corpo->addWidget(Image1, 2, 1, Qt::AlignTop);
    corpo->setColumnStretch(0, 1);

    // clicked fires on user action only, so setting the box from code would neither enable the
    // dates nor reload the list.
    connect(chkData, &QCheckBox::clicked, this, &TfrmFichaDeCliente::chkDataClick);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmFichaDeCliente::btnPesquisarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmFichaDeCliente::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    // This must come after the grid has its model, since a view gets a new selection model with
    // each model set. It must also come before the first AbreGrid, whose selection of row 0 is
    // what brings up the first photo.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { MostraFoto(atual.row()); });

    // The customer, and the parameters of the login company (else the first).
    m_cliente = Db::first(QStringLiteral("select * from cadcliente where codcli = ?"), {clienteAtual().codcli})
                    .value_or(QSqlRecord());
    std::optional<QSqlRecord> par;
    if (!Session::CodEmpresa.isEmpty())
        par = Db::first(QStringLiteral("select * from cadparametos where codempresa=?"), {Session::CodEmpresa});
    if (!par)
        par = Db::first(QStringLiteral("select * from cadparametos order by codempresa limit 1"));
    // The folder is joined directly to the file name in MostraFoto, so the stored value has to end
    // with its separator. With no parameter record it stays empty.
    m_pastaFotos = par ? par->value(QStringLiteral("fotos")).toString() : QString();

    // A customer that was not found leaves an empty record, and each field then reads as an empty
    // string instead of failing.
    const auto campo = [this](const char *nome) { return m_cliente.value(QString::fromLatin1(nome)).toString(); };
    // Anything other than "F", an empty type included, is shown with the CNPJ.
    QString doc = campo("tipofj") == QLatin1String("F") ? QStringLiteral("CPF: ") + campo("cpf")
                                                        : QStringLiteral("CNPJ: ") + campo("cnpj");
    lblCliente->setText(campo("cliente") + QStringLiteral("\n") + campo("endereco") + QStringLiteral(" - ")
                        + campo("bairro") + QStringLiteral(" - ") + campo("cidade") + QStringLiteral("/")
                        + campo("uf") + QStringLiteral("\nTelefone: ") + campo("tel1") + QStringLiteral("   ") + doc);

    // Needs m_pastaFotos and the row connection already in place, because filling the grid selects
    // its first row and loads that photo.
    AbreGrid(false);
    // Counted from today, not from the last purchase: on 10/03 a periodicity of 30 gives 09/04. An
    // empty or non-numeric periodicity counts as 0 and gives today.
    m_proxVisita = Clock::today().addDays(m_cliente.value(QStringLiteral("periodicidade")).toInt());
    lblProxVisita->setText(m_proxVisita.toString(QStringLiteral("dd/MM/yyyy")));
}

// Reloads the list from the database, replacing m_linhas first and the grid rows after it. With
// periodo true, the two date fields limit the rows, both days included.
void TfrmFichaDeCliente::AbreGrid(bool periodo)
{
    // The joins are inner ones, so an item whose product is no longer in cadprod does not appear.
    // An item is left out only if its order is marked 'N'; one with a null mark, or without a
    // pedido row, stays.
    QString sql = QStringLiteral(
        "select pedidoitens.dtpedido, cadprod.descricao, pedidoitens.vlliq, pedidoitens.qt, pedidoitens.numped,"
        " pedidoitens.codprod, cadprod.referencia"
        " from pedidoitens, cadcliente, cadprod"
        " where pedidoitens.codcli = cadcliente.codcli and pedidoitens.codprod = cadprod.codprod"
        " and cadcliente.codcli = ?"
        // An order cancelled after its invoice keeps its lines: no purchase.
        " and not exists (select 1 from pedido where pedido.numped = pedidoitens.numped"
        " and pedido.Estatistica = 'N')");
    // Values bind by position: the customer first, then the two dates in the order in which their
    // placeholders are appended.
    QVariantList valores{clienteAtual().codcli};
    if (periodo) {
        sql += QStringLiteral(" and pedidoitens.dtpedido between ? and ?");
        valores << dtpDe->date() << dtpAte->date();
    }
    // Newest purchases come first, and coditem keeps the items of one order in sequence. It is
    // appended last because the period condition still belongs to the where clause.
    sql += QStringLiteral(" order by pedidoitens.dtpedido desc, pedidoitens.numped desc, pedidoitens.coditem");

    m_linhas.clear();
    for (const QSqlRecord &r : Db::rows(sql, valores)) {
        Linha l;
        // Fields are read by position in the select list, so inserting a column there shifts these
        // numbers. Position 5, codprod, is not read.
        l.dtpedido = r.value(0).toDate();
        l.descricao = r.value(1).toString();
        l.vlliq = r.value(2).toDouble();
        l.qt = r.value(3).toDouble();
        l.numped = r.value(4).toLongLong();
        l.referencia = r.value(6).toString();
        m_linhas << l;
    }

    // Emptying the model drops the current row, which can reach MostraFoto as row -1; its range
    // check ignores that.
    qryGrid->setRowCount(0);
    for (const Linha &l : std::as_const(m_linhas)) {
        auto *valor = new QStandardItem(FormatarValor(l.vlliq));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *qnt = new QStandardItem(Quantidade(l.qt));
        qnt->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        qryGrid->appendRow({new QStandardItem(l.dtpedido.toString(QStringLiteral("dd/MM/yyyy"))),
                            new QStandardItem(QString::number(l.numped)), new QStandardItem(l.referencia),
                            new QStandardItem(l.descricao), qnt, valor});
    }
    // The first row is the current one, drawn selected: its photo shows.
    if (!m_linhas.isEmpty())
        DBGrid1->setCurrentIndex(qryGrid->index(0, 0));
}

// Tries the product's own picture, then logo.jpg, and stops at the first that loads. For reference
// A10 that means A10.jpg and then logo.jpg, both in m_pastaFotos. m_foto changes only on success,
// so it keeps naming the picture on display.
void TfrmFichaDeCliente::MostraFoto(int row)
{
    if (row < 0 || row >= m_linhas.size())
        return;
    const QString referencia = m_linhas.at(row).referencia;
    QStringList tentativas;
    if (ReferenciaValida(referencia))
        tentativas << m_pastaFotos + referencia + QStringLiteral(".jpg");
    tentativas << m_pastaFotos + QStringLiteral("logo.jpg");
    for (const QString &t : std::as_const(tentativas)) {
        const QString arquivo = CaminhoLocal(t);
        if (CarregaFoto(Image1, arquivo)) {
            m_foto = arquivo;
            return;
        }
    }
    // Neither picture: the image keeps what it showed.
}

// Ticking the box sets both dates back to today, whatever was picked before, and searches at once,
// so the list first narrows to today's purchases. Unticking it brings back the full history.
void TfrmFichaDeCliente::chkDataClick()
{
    const bool periodo = chkData->isChecked();
    dtpDe->setEnabled(periodo);
    dtpAte->setEnabled(periodo);
    if (periodo) {
        dtpDe->setDate(Clock::today());
        dtpAte->setDate(Clock::today());
        btnPesquisarClick();
        dtpDe->setFocus();
    } else {
        AbreGrid(false);
    }
}

// The total comes from the orders' vlliquido, not from the item rows in the grid. It uses the same
// customer and dates and skips orders marked 'N' as the list does; ifnull makes an unmarked order
// count.
void TfrmFichaDeCliente::btnPesquisarClick()
{
    AbreGrid(true);
    // Exact to the centavo (a server's SUM of the floating-point column loses it).
    const qint64 total = Db::somaEmCentavos(QStringLiteral("pedido.vlliquido"),
                                            QStringLiteral("from pedido, cadcliente"
                                                           " where pedido.codcli = cadcliente.codcli and cadcliente.codcli = ?"
                                                           " and pedido.dtpedido between ? and ?"
                                                           " and ifnull(pedido.Estatistica, 'S') <> 'N'"),
                                            {clienteAtual().codcli, dtpDe->date(), dtpAte->date()});
    // The total is a whole number of centavos, 12345 standing for 123.45, so it needs the centavo
    // formatter and not FormatarValor.
    lblTotalPeriodo->setText(FormatarCentavos(total));
}

// Prints the customer's data and the rows now in m_linhas, so a period search made before also
// limits the printout.
void TfrmFichaDeCliente::btnImprimirClick()
{
    const auto campo = [this](const char *nome) { return m_cliente.value(QString::fromLatin1(nome)).toString(); };
    const TextStyle s17{.pitch = 17};
    const TextStyle s12{.pitch = 12};

    TextPrinter tp;
    tp.setPageSize(66, 96);
    tp.setDefaultPitch(12);
    tp.setSemAcento(true);
    tp.setTitle(QStringLiteral("Ficha de Cliente"));
    tp.setPreview(true);
    tp.abrir();

    tp.impc(2, 46, QStringLiteral("Ficha de Cliente"), {.expanded = true});
    tp.impf(4, 5, QStringLiteral("Nome: ") + campo("cliente"), s17);
    tp.impf(5, 5, QStringLiteral("Endereco: ") + campo("endereco"), s17);
    tp.impf(5, 60, QStringLiteral("Cep: ") + campo("cep"), s17);
    tp.impf(6, 5, QStringLiteral("Cidade: ") + campo("cidade"), s17);
    tp.impf(6, 60, QStringLiteral("Bairro: ") + campo("bairro"), s17);
    tp.impf(6, 80, QStringLiteral("Estado: ") + campo("uf"), s17);
    if (campo("tipofj") == QLatin1String("F")) {
        tp.impf(7, 5, QStringLiteral("CPF: ") + campo("cpf"), s17);
    } else {
        tp.impf(7, 5, QStringLiteral("CNPJ: ") + campo("cnpj"), s17);
        tp.impf(7, 60, QStringLiteral("IE: ") + campo("ie"), s17);
    }
    // Line 6 is full up to the state; the next visit gets a line of its own.
    tp.impf(8, 5, QStringLiteral("Prox. Visita: ") + m_proxVisita.toString(QStringLiteral("dd/MM/yyyy")), s17);

    // The heads take two lines, lin and the rule at lin + 1, so rows start at lin + 2: heads at 9
    // give rows from 11, heads at 1 give rows from 3.
    const auto cabecalho = [&](int lin) {
        tp.impf(lin, 2, QStringLiteral("Data Visita"), s12);
        tp.impf(lin, 15, QStringLiteral("Descricao"), s12);
        tp.impf(lin, 75, QStringLiteral("Qnt"), s12);
        tp.impd(lin, 96, QStringLiteral("Valor liq."), s12);
        tp.imp(lin + 1, 1, QString(96, QLatin1Char('-')));
    };
    cabecalho(9);

    int lin = 11;
    double total = 0;
    for (const Linha &l : std::as_const(m_linhas)) {
        tp.imp(lin, 2, l.dtpedido.toString(QStringLiteral("dd/MM/yyyy")));
        tp.imp(lin, 15, l.descricao);
        tp.imp(lin, 75, Quantidade(l.qt));
        tp.impd(lin, 96, FormatarValor(l.vlliq));
        // Adds up the printed item values, so this total belongs to the listed rows and not to the
        // order total on the screen.
        total += l.vlliq;
        ++lin;
        if (lin > 60) {
            tp.imp(lin, 2, QStringLiteral("Continua"));
            tp.novapagina();
            // The list goes on under its column heads at the top of the page.
            cabecalho(1);
            lin = 3;
        }
    }
    tp.impd(lin, 96, QStringLiteral("Total: ") + FormatarValor(total), {.pitch = 12, .bold = true});
    tp.fechar();
}

// Each key clicks its button, so keyboard and mouse take the same path, and a disabled button
// ignores its key as well. False marks a key not handled here.
bool TfrmFichaDeCliente::FormKeyDown(QKeyEvent *event)
{
    // Only these keys: the base form's tools are not offered here.
    switch (event->key()) {
    case Qt::Key_Escape:
        btnSair->click();
        return true;
    case Qt::Key_F5:
        btnPesquisar->click();
        return true;
    case Qt::Key_F3:
        btnImprimir->click();
        return true;
    default:
        return false;
    }
}
