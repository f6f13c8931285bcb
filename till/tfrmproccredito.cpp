/*
 * Lists customer credits and passes the chosen one back to the entry screen that opened the
 * search. The constructor loads the full list once; from the first edit on, edtPesquisaChange()
 * replaces it with a narrower query. A double click sends the row's CodCred to MostraCredito() and
 * closes the window.
 */
#include "tfrmproccredito.h"

#include "tfrmlanccredcliavulso.h"

#include "platform/like.h"
#include "shell/fieldbinding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// `entrada` is both the owner of this window and the receiver of the choice, so it has to outlive
// the search.
TfrmProcCredito::TfrmProcCredito(TfrmLancCredCliAvulso *entrada) : TfrmListaModelo(entrada), m_entrada(entrada)
{
    setObjectName(QStringLiteral("frmProcCredito"));
    setWindowTitle(QStringLiteral("Procura Crédito de Cliente"));
    resize(700, 460);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    edtPesquisa = new QLineEdit(Panel1);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    ForcaMaiusculas(edtPesquisa);
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel1));
    top->addWidget(edtPesquisa, 1);
    top->addWidget(btnSair);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("CodCred"), QStringLiteral("Crédito")},
                         {QStringLiteral("dtlancamento"), QStringLiteral("Lançamento")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // textEdited reacts to the user's edits and not to setText(), so filling the field from code
    // would leave the list as it is.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this] { edtPesquisaChange(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    // The inner join leaves out customers without a credit and repeats a customer once for each
    // credit.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT c.codcli, c.cliente, k.CodCred, k.dtlancamento"
                                           " FROM cadcliente c JOIN credcli k ON k.codcli = c.codcli"
                                           " ORDER BY c.cliente, k.CodCred"));
}

// Emptying the field runs this same query, so the Avulso and DtBaixaCredito conditions stay on and
// the constructor's list does not come back. The LIKE is the last condition because kLikeEscape
// has to follow its pattern directly, ahead of ORDER BY.
void TfrmProcCredito::edtPesquisaChange()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT c.codcli, c.cliente, k.CodCred, k.dtlancamento"
                                           " FROM cadcliente c JOIN credcli k ON k.codcli = c.codcli"
                                           " WHERE k.Avulso = 'S' AND k.DtBaixaCredito IS NULL AND c.cliente LIKE ?")
                                + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY c.cliente, k.CodCred"),
                            {PadraoPrefixo(edtPesquisa->text())});
}

void TfrmProcCredito::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    // An empty record means there is no current row, so the window stays open.
    if (r.isEmpty())
        return;
    m_entrada->MostraCredito(r.value(QStringLiteral("CodCred")).toLongLong());
    close();
}
