/*
 * Edits the print layouts of the invoice, one row of cadlayoutnf at a time, as a grid of numbers
 * for columns, lines and sizes. The constructor makes a box for each table column and records it
 * in m_edits and m_colunas; Mostra fills those boxes and Grava reads them back, so a new field
 * needs no change in either. There is no separate save button: choosing another layout, creating
 * one or leaving by btnSair goes through Grava first, and a refusal there stops the move.
 */
#include "tfrmlayoutnf.h"

#include "layoutnf.h"

#include "platform/larguracaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/routines.h"
#include "shell/fieldbinding.h"

#include <QComboBox>
#include <QSqlField>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmLayoutNF::TfrmLayoutNF(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmLayoutNF"));
    setWindowTitle(QStringLiteral("Cadastro de Layout NF"));
    resize(900, 600);

    edtCodLayout = new QLineEdit(Panel1);
    edtCodLayout->setObjectName(QStringLiteral("edtCodLayout"));
    edtCodLayout->setReadOnly(true);
    DeclaraCampoNumero(edtCodLayout, RegraNumero::inteiro(), QStringLiteral("Código:"));
    edtDescricao = new QLineEdit(Panel1);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(40);
    // A search shows about 20 characters of what is typed, at any font.
    DimensionaCaixaTexto(edtDescricao);
    ForcaMaiusculas(edtDescricao);
    cbxLayouts = new QComboBox(Panel1);
    cbxLayouts->setObjectName(QStringLiteral("cbxLayouts"));
    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Novo"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Código:"), Panel1));
    top->addWidget(edtCodLayout);
    top->addWidget(new QLabel(QStringLiteral("Descrição:"), Panel1));
    top->addWidget(edtDescricao, 1);
    top->addWidget(new QLabel(QStringLiteral("Layouts:"), Panel1));
    top->addWidget(cbxLayouts, 1);
    top->addWidget(SpeedButton1);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const QStringList titulos = {QStringLiteral("Cabeçalho da NF"), QStringLiteral("Corpo da NF:"),
                                 QStringLiteral("Fechamento  da NF"), QStringLiteral("Dados do Transportador e Rodapé")};
    // Indexed by page number, so CampoLayout::pagina must stay between 0 and 3, in the order of
    // the titles above.
    QList<QGridLayout *> grades;
    for (const QString &t : titulos) {
        auto *area = new QScrollArea(PageControl1);
        auto *pagina = new QWidget(area);
        auto *g = new QGridLayout(pagina);
        g->addWidget(new QLabel(QStringLiteral("Campo"), pagina), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Coluna"), pagina), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Linha"), pagina), 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Tamanho"), pagina), 0, 3);
        area->setWidget(pagina);
        area->setWidgetResizable(true);
        PageControl1->addTab(area, t);
        grades << g;
    }
    // A box is named as the person finds it: by its line's caption, and in
    // the grid of positions by its column's head too ("CFOP - Linha").
    const auto edit = [this](QWidget *pai, const QString &coluna, const QString &nome) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(QStringLiteral("edt") + coluna);
        e->setMaximumWidth(70);
        InstalaFiltroNumero(e);
        NomeiaCampoNumero(e, nome);
        // The key is the table's column name. Mostra asks the layout for it and Grava puts it in
        // the UPDATE, so each name passed here must exist in cadlayoutnf.
        m_edits.insert(coluna, e);
        m_colunas << coluna;
        return e;
    };
    // The page and the form's own measures on the first page.
    const QList<QPair<QString, QString>> medidas = {{QStringLiteral("QtLinhasDoc"), QStringLiteral("Linhas do Documento:")},
                                                    {QStringLiteral("QtColunasDoc"), QStringLiteral("Colunas do Documento:")},
                                                    {QStringLiteral("DeslocLinhas"), QStringLiteral("Deslocar Linhas:")},
                                                    {QStringLiteral("DeslocColunas"), QStringLiteral("Deslocar Colunas:")},
                                                    {QStringLiteral("QtdeItens"), QStringLiteral("Quantidade de Itens por Nota:")},
                                                    {QStringLiteral("PulaLinhas"), QStringLiteral("Pular Linhas por Item:")}};
    // Next free row of each page; row 0 holds the column heads. The first page takes four measures
    // in rows 1 to 4, so its first field lands in row 5; the second takes two, so its fields start
    // in row 3.
    int linhaPag[4] = {1, 1, 1, 1};
    for (int k = 0; k < medidas.size(); ++k) {
        const int pag = k < 4 ? 0 : 1;
        QGridLayout *g = grades[pag];
        QWidget *pai = g->parentWidget();
        g->addWidget(new QLabel(medidas[k].second, pai), linhaPag[pag], 0);
        g->addWidget(edit(pai, medidas[k].first, medidas[k].second), linhaPag[pag]++, 1);
    }
    for (const CampoLayout &c : CamposLayout()) {
        QGridLayout *g = grades[c.pagina];
        QWidget *pai = g->parentWidget();
        const QString nome = QLatin1String(c.nome);
        const QString rotulo = QString::fromUtf8(c.rotulo);
        const int l = linhaPag[c.pagina]++;
        g->addWidget(new QLabel(rotulo, pai), l, 0);
        g->addWidget(edit(pai, QStringLiteral("Col") + nome, rotulo + QStringLiteral(" - Coluna")), l, 1);
        g->addWidget(edit(pai, ColunaLinha(nome), rotulo + QStringLiteral(" - Linha")), l, 2);
        // A field without a size gets no box, and so no Tam column is read or stored for it.
        if (c.temTamanho)
            g->addWidget(edit(pai, QStringLiteral("Tam") + nome, rotulo + QStringLiteral(" - Tamanho")), l, 3);
    }
    // rowCount() is one past the last used row; stretching that empty row keeps the others
    // together at the top.
    for (QGridLayout *g : grades)
        g->setRowStretch(g->rowCount(), 1);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    // The signal activated comes only from the person's choice, so refilling the list in
    // CarregaLista does not come back here. Grava leaves the list alone, which keeps the index i
    // valid for itemData.
    connect(cbxLayouts, &QComboBox::activated, this, [this](int i) {
        if (Grava())
            Mostra(cbxLayouts->itemData(i).toInt());
    });

    PageControl1->setCurrentIndex(0);
    // An empty table gets a first layout, so that MIN below finds a code and there is something to
    // show.
    if (!Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadlayoutnf")).toInt())
        Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (Descricao) VALUES ('NOTA DE VENDA')"));
    Mostra(Db::scalar(QStringLiteral("SELECT MIN(CodLayout) FROM cadlayoutnf")).toInt());
}

// Refills the list and selects the layout on screen, so m_codLayout must be set before the call.
// Running after each Mostra, it also picks up a description just changed by Grava.
void TfrmLayoutNF::CarregaLista()
{
    QSignalBlocker b(cbxLayouts);
    cbxLayouts->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT CodLayout, Descricao FROM cadlayoutnf ORDER BY Descricao")))
        cbxLayouts->addItem(r.value(1).toString(), r.value(0));
    cbxLayouts->setCurrentIndex(cbxLayouts->findData(m_codLayout));
}

// Brings a stored layout to the screen. An empty one returns before anything changes, leaving the
// current layout and its code in place.
void TfrmLayoutNF::Mostra(int codLayout)
{
    const LayoutNF l = LeLayoutNF(codLayout);
    if (l.vazio())
        return;
    m_codLayout = codLayout;
    edtCodLayout->setText(QString::number(codLayout));
    edtDescricao->setText(Db::scalar(QStringLiteral("SELECT Descricao FROM cadlayoutnf WHERE CodLayout = ?"), {codLayout})
                              .toString());
    for (const QString &c : std::as_const(m_colunas))
        m_edits.value(c)->setText(QString::number(l.valor(c)));
    CarregaLista();
}

// Stores the layout on screen; false means that a value was refused and the caller must not move
// on. Every box is read and checked before the single UPDATE, so a refusal leaves the stored row
// as it was.
bool TfrmLayoutNF::Grava()
{
    // With no layout shown there is nothing to store, and true lets the caller go on.
    if (m_codLayout == 0)
        return true;
    QStringList sets{QStringLiteral("Descricao = ?")};
    QVariantList valores{edtDescricao->text().trimmed()};
    QSqlRecord digitado;
    for (const QString &c : std::as_const(m_colunas)) {
        // Refused naming the box as the screen shows it, not its column.
        const LeituraNumero l = LeCampo(m_edits.value(c));
        if (!l.ok) {
            Dialogs::warning(l.mensagem);
            m_edits.value(c)->setFocus();
            return false;
        }
        // Column names cannot be bound as parameters, so they are quoted into the text. Names and
        // values grow together, description first, and the code is added last for the WHERE.
        sets << Db::quoted(c) + QStringLiteral(" = ?");
        valores << l.unidades;
        // A record of the typed values lets LayoutNF judge the new layout before it is stored.
        digitado.append(QSqlField(c, QMetaType(QMetaType::LongLong)));
        digitado.setValue(c, l.unidades);
    }
    // The item line must hold every note's widest figures, a blank apart;
    // a layout stored earlier whose line columns stay as they were is kept
    // (its print refuses a note that does not fit, naming the columns).
    const LayoutNF novo(digitado);
    if (MudaALinhaDoItem(LeLayoutNF(m_codLayout), novo)) {
        // The highest product code on file stands for the widest one to print: 10250 has five
        // digits. With no products it is 0.
        const QString recusa =
            novo.recusaDoLayout(Db::scalar(QStringLiteral("SELECT IFNULL(MAX(codprod), 0) FROM cadprod")).toLongLong());
        if (!recusa.isEmpty()) {
            Dialogs::warning(recusa);
            return false;
        }
    }
    valores << m_codLayout;
    Db::exec(QStringLiteral("UPDATE cadlayoutnf SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE CodLayout = ?"),
             valores);
    return true;
}

// Creates a layout and shows it. Answering no ends here without saving; answering yes saves the
// current layout first, because Mostra is about to overwrite the boxes.
void TfrmLayoutNF::SpeedButton1Click()
{
    if (!Dialogs::question(QStringLiteral("Deseja criar um novo Layout?")) || !Grava())
        return;
    // The time tells new layouts apart in the list. The text has 24 characters, within the 40 that
    // edtDescricao takes.
    const QString descricao = QStringLiteral("NOVO ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QSqlQuery q = Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (Descricao) VALUES (?)"), {descricao});
    Mostra(q.lastInsertId().toInt());
}

// Saves, then closes; a refused value keeps the window open for correction.
void TfrmLayoutNF::btnSairClick()
{
    if (Grava())
        close();
}
