/*
 * Lists the open titles of one card kind in a period, and lets the user settle a title or move its
 * due date. The screen depends on the summary window that opens it: the card kind, the head
 * figures and the starting period are taken from there once, in the constructor. Each action
 * starts from the grid's current row and carries its codrec to the write, then reloads the list.
 * Settling reloads the summary too, since its figures are built from the same titles.
 */
#include "tfrmrellanccartao.h"

#include "cartoes.h"
#include "tfrmcontrolecartoes.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRelLancCartao::TfrmRelLancCartao(TfrmControleCartoes *resumo) : TfrmListaModelo(resumo), m_resumo(resumo)
{
    setObjectName(QStringLiteral("frmRelLancCartao"));
    setWindowTitle(QStringLiteral("Relação de Lançamentos de Cartão de Crédito"));
    resize(820, 520);

    const BarraPeriodo barra = CriaBarraPeriodo(this, Panel1);
    edtPeriodo1 = barra.de;
    edtPeriodo2 = barra.ate;
    btnPesquisa = barra.pesquisa;
    btnSair = barra.sair;

    // The head: the summary line this screen was opened from.
    const QSqlRecord linha = resumo->DBGrid1->registroAtual();
    // Kept for the life of the window and bound in each search, so moving to another line of the
    // summary later does not change what is listed here. With no current line the record is empty
    // and value() gives an invalid QVariant.
    m_codmoeda = linha.value(QStringLiteral("codmoeda"));
    auto rotulo = [this](const char *nome, const QString &texto) {
        auto *l = new QLabel(texto, Panel2);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    DBText1 = rotulo("DBText1", linha.value(QStringLiteral("moeda")).toString());
    lblTotalBruto = rotulo("lblTotalBruto", FormatarValor(linha.value(QStringLiteral("vlliq")).toDouble()));
    lblTaxa = rotulo("lblTaxa", FormatFloat(QStringLiteral("##,##0.00"),
                                            linha.value(QStringLiteral("txadministrativa")).toDouble()));
    lblTotalLiquido = rotulo("lblTotalLiquido", FormatarValor(linha.value(QStringLiteral("total")).toDouble()));
    auto *cabeca = new QHBoxLayout;
    const QList<QPair<QString, QLabel *>> campos{{QStringLiteral("Cartão:"), DBText1},
                                                 {QStringLiteral("Total Bruto:"), lblTotalBruto},
                                                 {QStringLiteral("%Taxa:"), lblTaxa},
                                                 {QStringLiteral("Total Líquido:"), lblTotalLiquido}};
    for (const auto &c : campos) {
        cabeca->addWidget(new QLabel(c.first, Panel2));
        cabeca->addWidget(c.second);
        cabeca->addSpacing(16);
    }
    cabeca->addStretch(1);

    DBGrid2 = new GradeLista(Panel2);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColunas({{QStringLiteral("moeda"), QStringLiteral("Moeda")},
                         {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                         {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                         {QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("total"), QStringLiteral("Vl Receber"), QStringLiteral("##,##0.00")}});
    // Overdue entries in red.
    DBGrid2->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        // A null due date converts to an invalid QDate, which compares as earlier than any real
        // one; without the isValid() test such a row would turn red. The comparison is strict:
        // with today 10/03, a title due 09/03 is red and one due 10/03 is not.
        const QDate venc = r.value(QStringLiteral("dtvencimento")).toDate();
        if (venc.isValid() && venc < Clock::today())
            c.texto = Qt::red;
        return c;
    });
    PopupMenu1 = new QMenu(DBGrid2);
    QuitarLanamento1 = PopupMenu1->addAction(QStringLiteral("Quitar Lançamento"));
    QuitarLanamento1->setObjectName(QStringLiteral("QuitarLanamento1"));
    // Only with this policy does Qt emit customContextMenuRequested. For a scrolling view the
    // point comes in viewport coordinates, hence the mapping through viewport() and not through
    // the grid itself.
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(p)); });

    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    auto *painel = new QHBoxLayout(Panel3);
    painel->addWidget(new QLabel(QStringLiteral("Alterar Vencimento"), Panel3));
    painel->addWidget(new QLabel(QStringLiteral("Vencimento"), Panel3));
    DBEdit1 = CriaEditData(Panel3, "DBEdit1");
    painel->addWidget(DBEdit1);
    Button1 = new QPushButton(QStringLiteral("Fechar"), Panel3);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    painel->addWidget(Button1);
    painel->addStretch(1);
    // Hidden until a double click has filled m_codrecVencimento, so the panel's button cannot be
    // pressed before a title is chosen.
    Panel3->setVisible(false);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addLayout(cabeca);
    corpo->addWidget(DBGrid2, 1);
    corpo->addWidget(Panel3);

    connect(btnPesquisa, &QPushButton::clicked, this, [this] { btnPesquisaClick(); });
    connect(QuitarLanamento1, &QAction::triggered, this, [this] { QuitarLanamento1Click(); });
    connect(DBGrid2, &GradeLista::escolhido, this, [this] { DBGrid2DblClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Held in a replaceable function so the settlement can run without the modal dialog.
    // Cancelling the dialog returns an empty string, which QuitarLanamento1Click then turns down
    // as an invalid date.
    pedeData = [this] {
        return QInputDialog::getText(this, QStringLiteral("Data Baixa"),
                                     QStringLiteral("Informe uma data para a baixa do cartão DD/MM/AAAA"));
    };

    // The period must be copied before the search below, which reads it back from these two edits.
    edtPeriodo1->setText(resumo->edtPeriodo1->text());
    edtPeriodo2->setText(resumo->edtPeriodo2->text());
    btnPesquisaClick();
}

// A period that LePeriodo does not accept leaves the grid as it was. The bound values go in the
// order of the query's placeholders: start, end, card kind.
void TfrmRelLancCartao::btnPesquisaClick()
{
    QDate d1, d2;
    if (LePeriodo(edtPeriodo1, edtPeriodo2, d1, d2))
        DBGrid2->carregaOuAvisa(Cartoes::SqlLancamentos(), {d1, d2, m_codmoeda});
}

void TfrmRelLancCartao::QuitarLanamento1Click()
{
    // A copy of the row, so the title being settled stays the same while the two dialogs are open.
    const QSqlRecord r = DBGrid2->registroAtual();
    if (r.isEmpty())
        return;
    const QString texto = pedeData().trimmed();
    const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    // Both tests are needed: the length insists on two-digit day and month and a four-digit year,
    // so "1/3/2024" (8 characters) is refused, while "31/02/2024" has the length but is no date.
    if (texto.length() != 10 || !data.isValid()) {
        Dialogs::information(QStringLiteral("Data informada inválida ou nula."), QStringLiteral("Atencão"));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja relamente baixar esse lançamento?"), QStringLiteral("Atenção")))
        return;
    // The amounts go along with the key as the list showed them, not as read again here.
    const Cartoes::Baixa b = Cartoes::BaixaLancamento(r.value(QStringLiteral("codrec")).toLongLong(), data,
                                                      r.value(QStringLiteral("vlliq")).toDouble(),
                                                      r.value(QStringLiteral("total")).toDouble());
    if (b != Cartoes::Baixa::Feita)
        Dialogs::warning(Cartoes::Mensagem(b));
    // Both reloads run whatever the result was, so after a refusal the user also sees the current
    // state of the titles.
    m_resumo->btnPesquisaClick();
    btnPesquisaClick();
}

void TfrmRelLancCartao::DBGrid2DblClick()
{
    const QSqlRecord r = DBGrid2->registroAtual();
    if (r.isEmpty())
        return;
    // The key is stored apart from the grid's selection: moving to another row while the panel is
    // open does not change which title Button1Click updates.
    m_codrecVencimento = r.value(QStringLiteral("codrec"));
    DBEdit1->setText(r.value(QStringLiteral("dtvencimento")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    Panel3->setVisible(true);
    DBEdit1->setFocus();
}

void TfrmRelLancCartao::Button1Click()
{
    const DataDigitada d = LeData(DBEdit1);
    // An invalid date keeps the panel open and the stored key untouched, so the user can correct
    // the text and press the button again.
    if (!d.data.isValid()) {
        Dialogs::warning(QStringLiteral("Data informada inválida ou nula."));
        DBEdit1->setFocus();
        return;
    }
    // Only an open title's due date moves.
    Db::exec(QStringLiteral("UPDATE contasreceber SET dtvencimento = ? WHERE codrec = ? AND dtquitacao IS NULL"),
             {d.data, m_codrecVencimento});
    Panel3->setVisible(false);
    // The reload also repaints the row, whose red depends on the due date just written.
    btnPesquisaClick();
}
