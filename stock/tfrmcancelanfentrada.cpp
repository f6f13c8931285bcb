/*
 * Finds saved entry notes by supplier or number within a period and cancels the one picked,
 * through m_notas. The search feeds the first grid; a double click there copies the row into
 * m_nota and its key into m_numtransent, loads the items and enables the cancel button. Those two
 * members, not the grid's current row, drive the checks and the cancellation, so a later search
 * does not change which note is affected. A successful cancellation empties them.
 */
#include "tfrmcancelanfentrada.h"
#include "notaentrada.h"

#include "shell/grupoopcoes.h"
#include "paginanota.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmCancelaNFEntrada::TfrmCancelaNFEntrada(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmCancelaNFEntrada"));
    setWindowTitle(QStringLiteral("Cancelamento de Nota de Entrada"));
    resize(1000, 600);

    lblEdit1 = new QLabel(QStringLiteral("Digite o nome fantasia do fornecedor:"), Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    // The two captions are the ones RadioGroup2Click switches between, and must keep the order of
    // the options in RadioGroup2.
    lblPeriodo = Legenda(Panel1, "lblPeriodo",
                         {QStringLiteral("Período de emissão:"), QStringLiteral("Período de entrada:")});
    d1 = CampoData(Panel1, "d1");
    d2 = CampoData(Panel1, "d2");
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    RadioGroup1 = new GrupoOpcoes("RadioGroup1", QStringLiteral("Filtro:"),
                                  {QStringLiteral("Fornecedor"), QStringLiteral("Nota")}, 2, Panel1);
    RadioGroup2 = new GrupoOpcoes("RadioGroup2", QStringLiteral("Filtro2:"),
                                  {QStringLiteral("Dt. Emissão"), QStringLiteral("Dt. Entrada")}, 2, Panel1);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *busca = new QVBoxLayout;
    busca->addWidget(lblEdit1);
    busca->addWidget(Edit1);
    auto *periodo = new QVBoxLayout;
    periodo->addWidget(lblPeriodo);
    auto *datas = new QHBoxLayout;
    datas->addWidget(d1);
    datas->addWidget(new QLabel(QStringLiteral("a"), Panel1));
    datas->addWidget(d2);
    periodo->addLayout(datas);
    auto *barra = new QHBoxLayout(Panel1);
    barra->addLayout(busca, 1);
    barra->addLayout(periodo);
    barra->addWidget(btnPesquisar);
    barra->addWidget(RadioGroup1);
    barra->addWidget(RadioGroup2);
    barra->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);

    auto *lista = new QWidget(PageControl1);
    lista->setObjectName(QStringLiteral("TabSheet1"));
    auto *aviso = new QLabel(QStringLiteral("Obs.: Por segurança, só será possível  o cancelamento da nota fiscal de"
                                            " entrada até 05 (cinco) da sua entrada."),
                             lista);
    aviso->setWordWrap(true);
    DBGrid1 = new GradeLista(lista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The extra column shows the posting date, because this list holds posted notes as well as
    // pending ones.
    DBGrid1->setColunas(ColunasNotas() << ColunaLista{QStringLiteral("dtatualizacao"), QStringLiteral("Atualização")});
    auto *l1 = new QVBoxLayout(lista);
    l1->addWidget(aviso);
    l1->addWidget(DBGrid1, 1);
    PageControl1->addTab(lista, QStringLiteral("Notas a Atualizar"));

    m_pagina = CriaPaginaNota(PageControl1, QStringLiteral("Cancela Nota"), "btnCancelar",
                              {{QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                               {QStringLiteral("codprod"), QStringLiteral("Código")},
                               {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                               {QStringLiteral("prcompra"), QStringLiteral("Pr. Compra"), QStringLiteral("##,##0.00")},
                               {QStringLiteral("qtent"), QStringLiteral("Qtde"), QStringLiteral("##,##0.000")},
                               {QStringLiteral("vltotalnf"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    btnCancelar = m_pagina.botao;
    // Stays off until a note is chosen; DBGrid2DblClick turns it on.
    btnCancelar->setEnabled(false);
    DBGrid2 = m_pagina.itens;

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(RadioGroup1, &GrupoOpcoes::clicked, this, [this] { RadioGroup1Click(); });
    connect(RadioGroup2, &GrupoOpcoes::clicked, this, [this] { RadioGroup2Click(); });
    // Despite its name, DBGrid2DblClick answers a double click on the note list, DBGrid1.
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid2DblClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);

    // Changing the dates starts no search by itself, as no signal of d1 or d2 is connected here.
    // They are filled first and then searched once.
    const QDate hoje = Clock::today();
    d1->setDate(hoje.addDays(-60));
    d2->setDate(hoje);
    PageControl1->setCurrentIndex(0);
    btnPesquisarClick();
}

void TfrmCancelaNFEntrada::Edit1Change()
{
    btnPesquisarClick();
}

// Rebuilds the list from the four controls: text, two dates and the two filter groups. It leaves
// the chosen note alone, so the item page and the cancel button still refer to it.
void TfrmCancelaNFEntrada::btnPesquisarClick()
{
    // Any index other than 1 falls back to the first option, here the issue date and below the
    // supplier name.
    const QString data = RadioGroup2->itemIndex() == 1 ? QStringLiteral("n.dtentrada") : QStringLiteral("n.dtemissao");
    // The number is cast to text so that LIKE can match its beginning: typing 12 finds notes 12,
    // 120 and 1234.
    const QString filtro = RadioGroup1->itemIndex() == 1 ? QStringLiteral("CAST(n.numnota AS CHAR)")
                                                         : QStringLiteral("f.fornecedor");
    // Column names and conditions go in through one arg() call with four values, which replaces
    // the markers in a single pass, so a percent sign inside an inserted piece is not taken for a
    // marker. The typed text and the dates are bound instead. BETWEEN includes both dates, and a
    // start later than the end finds nothing.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT n.numtransent, n.dtentrada, n.dtemissao, n.numnota, n.vltotalnf,"
                                           " n.codfornec, f.fornecedor, n.dtatualizacao, n.SeloFiscal, n.tipo"
                                           " FROM nfentradas n JOIN cadfornec f ON f.codfornec = n.codfornec"
                                           " WHERE %1 LIKE ?%2 AND %3 BETWEEN ? AND ? AND %4"
                                           " ORDER BY n.dtentrada, n.numtransent")
                                .arg(filtro, QLatin1String(kLikeEscape), data, NotaEntradaSalva(QStringLiteral("n"))),
                            {PadraoPrefixo(Edit1->text()), d1->date(), d2->date()});
}

void TfrmCancelaNFEntrada::RadioGroup1Click()
{
    // Text typed for a supplier makes no sense as a note number, so the box is emptied. Clearing a
    // filled box already searches through Edit1Change, but clearing an empty one emits no signal,
    // hence the explicit search after it.
    Edit1->clear();
    btnPesquisarClick();
}

void TfrmCancelaNFEntrada::RadioGroup2Click()
{
    // The caption has to follow the date column the search uses: index 1 is the entry date in both
    // places.
    lblPeriodo->setText(RadioGroup2->itemIndex() == 1 ? QStringLiteral("Período de entrada:")
                                                      : QStringLiteral("Período de emissão:"));
    btnPesquisarClick();
}

// Makes the current row the chosen note and shows it on the second tab.
void TfrmCancelaNFEntrada::DBGrid2DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Por favor, selecione uma nota que não esteja atualizada."));
        return;
    }
    // Keeps a copy of the whole row, since the checks made later need its SeloFiscal,
    // dtatualizacao and dtentrada even after the list has been reloaded.
    m_nota = r;
    m_numtransent = r.value(QStringLiteral("numtransent")).toInt();
    const int n = DBGrid2->carregaOuAvisa(
        QStringLiteral("SELECT i.numnota, i.codprod, p.descricao, i.prcompra, i.qtent, i.vltotalnf"
                       " FROM nfentradasitens i JOIN cadprod p ON p.codprod = i.codprod"
                       " WHERE i.numtransent = ? ORDER BY p.descricao"),
        {m_numtransent});
    // Only a warning: a note without items is still chosen and can be cancelled.
    if (n == 0)
        Dialogs::warning(QStringLiteral("Esta nota não contém itens a serem atualizados."));
    m_pagina.mostra(r);
    PageControl1->setCurrentIndex(1);
    btnCancelar->setEnabled(true);
}

// Applies the one check that blocks outright, then hands over to CancelaNota for the
// confirmations.
void TfrmCancelaNFEntrada::btnCancelarClick()
{
    if (m_numtransent <= 0)
        return;
    // Both conditions must hold to stop here: more than three characters left after trimming, and
    // a posting date. "ABCD" on a posted note is refused, while "ABC " counts as three and goes
    // on, as does "ABCD" on a note not yet posted.
    if (ContaCaracteres(m_nota.value(QStringLiteral("SeloFiscal")).toString().trimmed()) > 3
        && !m_nota.value(QStringLiteral("dtatualizacao")).isNull()) {
        Dialogs::warning(QStringLiteral("Não posso cancelar esta nota por de Retorno de Remessa de Venda a Negociar e"
                                        " estar atualizada."));
        return;
    }
    CancelaNota();
    // Runs whatever CancelaNota did, including a declined question or a refusal, so another
    // attempt needs a new double click on the list.
    btnCancelar->setEnabled(false);
}

void TfrmCancelaNFEntrada::CancelaNota()
{
    // The checks, the stock given back and the deletion all concern the
    // note chosen, whatever row the list shows now.
    const QDate entrada = m_nota.value(QStringLiteral("dtentrada")).toDate();
    // Age does not forbid the cancellation, it only adds a question. A note entered on the 1st
    // passes without it up to the 6th, which is 5 days, and is asked about from the 7th. A note
    // with no valid entry date skips this question.
    if (entrada.isValid() && entrada.daysTo(Clock::today()) > 5
        && !Dialogs::question(QStringLiteral("Esta nota fiscal já faz mais de 05 (cinco) dias de que fora dada entrada."
                                             " Deseja realmente cancelar a entrada?"),
                              QStringLiteral("Atenção")))
        return;
    // Asked for notes of any age, so an older note needs two confirmations.
    if (!Dialogs::question(
            QStringLiteral("Tem certeza de que quer cancelar essa nota de entrada e diminuir o estoque de seus itens?"),
            QStringLiteral("Perguta.")))
        return;
    // A refusal shows its own message and reloads the list, leaving the item grid as it was. Other
    // exceptions are not caught here.
    try {
        m_notas.Cancela(m_numtransent);
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
        btnPesquisarClick();
        return;
    }
    // The key and the copied row are cleared together, so a further call to btnCancelarClick stops
    // at its first test instead of using the cancelled note.
    m_numtransent = 0;
    m_nota = QSqlRecord();
    btnPesquisarClick();
    // The search above refreshes the note list alone, so the cancelled note's items have to be
    // removed separately.
    DBGrid2->limpa();
    Dialogs::information(QStringLiteral("Nota fiscal cancelada e estoque atualizado com sucesso. Não esqueça de"
                                        " conferir os custos do produto antes de iniciar qualquer venda."));
}
