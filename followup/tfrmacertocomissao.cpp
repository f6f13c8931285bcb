/*
 * Lists the sellers with commission still to be paid, pays one seller's commission and prints the
 * receipt for it. The search loads the sellers into m_vendedores and shows them in the grid, and
 * the context menu acts on the current row. Payment goes back to the stored entry of that seller,
 * then searches again so that the list reflects what is left. The receipt is built from the grid
 * row alone, which is why the payment question asks whether it has been printed first.
 */
#include "tfrmacertocomissao.h"

#include "followup/menugrade.h"
#include "followup/registroscomissao.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/session.h"

#include <QInputDialog>
#include <QLabel>
#include <QMenu>

// Only the search and exit buttons are requested. Printing is reached through the grid's menu, as
// a receipt concerns a single seller.
TfrmAcertoComissao::TfrmAcertoComissao(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmAcertoComissao"));
    setWindowTitle(QStringLiteral("Acerto de Comissão - TORVELA"));
    resize(700, 520);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codfunc"), QStringLiteral("Código")},
                                       {QStringLiteral("nome"), QStringLiteral("Nome")},
                                       {QStringLiteral("comissao"), QStringLiteral("Comissão"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("Valor"), QStringLiteral("Valor Venda"),
                                        QStringLiteral("##,##0.00")}});
    DBGrid1->setToolTip(
        QStringLiteral("Clique com o botão direto para gerar a comissão ou ver detalhes da comissão"));
    lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));

    PopupMenu1 = MenuDaGrade(DBGrid1);
    AcaoDoMenu(PopupMenu1, "GerarComissao1", QStringLiteral("Gerar Comissão"), [this] { GerarComissao1Click(); });
    AcaoDoMenu(PopupMenu1, "ImprimirRecibo1", QStringLiteral("Imprimir Recibo"), [this] { ImprimirRecibo1Click(); });

    // Kept as a replaceable function, so the text can be supplied without opening a dialog.
    // Cancelling the input gives an empty string, and the receipt is then printed without a
    // history.
    pedeHistorico = [this] {
        return QInputDialog::getText(this, QStringLiteral("Histórico"), QStringLiteral("Informe algum histórico adicional:"));
    };
    btnPesquisarClick();
}

bool TfrmAcertoComissao::btnPesquisarClick()
{
    // Every confirmed, unpaid order counts: no period.
    m_vendedores = LeVendedoresComComissao(Esquema::Pedidos, std::nullopt);
    DBGrid1->modelo()->setRegistros(RegistrosDosVendedores(m_vendedores));
    int pedidos = 0;
    for (const ComissaoVendedor &v : m_vendedores)
        pedidos += v.quantidade;
    // Counts orders, not sellers, with at least two digits: 7 shows as 07 and 123 stays as it is.
    lblQtde->setText(QStringLiteral("%1").arg(pedidos, 2, 10, QLatin1Char('0')));
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("Valor"))));
    return true;
}

void TfrmAcertoComissao::GerarComissao1Click()
{
    const QSqlRecord atual = DBGrid1->registroAtual();
    if (atual.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer pagar a comissão hoje?\n"
                                          "Antes de gerar o pagamento confirme se já foi impresso o recibo."),
                           QStringLiteral("Atenção")))
        return;
    // The row only identifies the seller; what is paid comes from the entry loaded by the last
    // search. If the code is no longer in that list, nothing is paid.
    const auto vendedor = VendedorDaLista(m_vendedores, atual.value(QStringLiteral("codfunc")).toInt());
    if (!vendedor)
        return;
    try {
        PagaComissao(Esquema::Pedidos, *vendedor, std::nullopt);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        // A refusal suggests that the list no longer matches the data, so it is read again after
        // the warning.
        btnPesquisarClick();
        return;
    }
    btnPesquisarClick();
    Dialogs::information(QStringLiteral("Comissão lançada com sucesso."), QStringLiteral("Atenção"));
}

void TfrmAcertoComissao::ImprimirRecibo1Click()
{
    if (DBGrid1->registroAtual().isEmpty())
        return;
    const QString historico = pedeHistorico();
    TextPrinter rd;
    // The printer is closed only when a receipt was really written to it. ImprimeRecibo opens it
    // but leaves closing to its caller.
    if (ImprimeRecibo(rd, historico))
        rd.fechar();
}

bool TfrmAcertoComissao::ImprimeRecibo(TextPrinter &rd, const QString &historico)
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return false;
    const auto empresa = Db::first(QStringLiteral("SELECT fantasia, razaosocial, cnpj, cidade FROM cadempresa LIMIT 1"));
    // Without a company record the fields come out empty and the receipt is still printed.
    const auto campo = [&](const char *nome) {
        return empresa ? empresa->value(QLatin1String(nome)).toString() : QString();
    };
    const double comissao = r.value(QStringLiteral("comissao")).toDouble();
    const QString nome = r.value(QStringLiteral("nomecompleto")).toString();
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    rd.setPageSize(66, 96);
    rd.setTitle(QStringLiteral("Recibo de Comissão"));
    rd.setSemAcento(true);
    rd.abrir();
    rd.impc(2, 48, QStringLiteral("RECIBO DE COMISSÃO"), TextStyle{0, true, true});
    rd.impd(2, 96, QStringLiteral("Emitido por: ") + Session::NomeUsuario, TextStyle{20});
    rd.impd(3, 96, QStringLiteral("Emitido em: ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
            TextStyle{20});
    rd.impf(9, 1, QStringLiteral("EU, ") + nome, TextStyle{10});
    rd.impf(10, 1, QStringLiteral("DECLARO TER RECEBIDO NO DIA ") + hoje, TextStyle{10});
    // Inside the box (columns 2 to 95): amounts in words that do not fit at
    // 12 cpi print at 17, or 20 from the billions on; from the trillions
    // they go on over a second line, the box a line taller.
    const QString extenso = QStringLiteral("(") + ValorPorExtenso(comissao) + QStringLiteral(")");
    const TextoEmCelula palavras = NaCelula(extenso, 94);
    const int fimDaCaixa = 15 + int(std::min<qsizetype>(palavras.linhas.size(), 2));
    for (int linha : {13, fimDaCaixa})
        rd.linhaHorizontal(linha, 1, 96);
    rd.linhaVertical(1, 13, fimDaCaixa);
    rd.linhaVertical(96, 13, fimDaCaixa);
    rd.impf(14, 2, QStringLiteral("A IMPORTANCIA DE: ") + FormatarCentavos(Centavos(comissao)), TextStyle{0, true});
    for (int k = 0; k < palavras.linhas.size() && k < 2; ++k)
        rd.impf(15 + k, 2, palavras.linhas.at(k), TextStyle{palavras.passo, true});
    // The company's names may be longer than the line: the rest goes on the
    // next lines, and the CNPJ and the history after them.
    int linha = 19;
    for (const QString &parte :
         QuebraTexto(QStringLiteral("REFERENTE À COMISSÃO DEVIDA PELA EMPRESA: ") + campo("fantasia")
                         + QStringLiteral(" - ") + campo("razaosocial"),
                     96))
        rd.impf(linha++, 1, parte, TextStyle{12});
    rd.impf(linha++, 1, QString(36, QLatin1Char(' ')) + QStringLiteral("CNPJ: ") + campo("cnpj"), TextStyle{12});
    // Accents and case are settled before the text is split, so the 96 columns are measured on
    // what is printed.
    for (const QString &parte : QuebraTexto(RemoveAcentos(historico).toUpper(), 96))
        rd.impf(linha++, 1, parte, TextStyle{12});
    // City, date and signature sit on fixed lines, whatever the length of the text above.
    rd.impf(26, 1, campo("cidade") + QStringLiteral(", ") + hoje, TextStyle{10});
    rd.impf(29, 1, QStringLiteral("ASSINATURA DO VENDEDOR: _____________________________"), TextStyle{10});
    rd.impf(30, 30, nome, TextStyle{0, true});
    rd.impf(31, 30, QStringLiteral("CPF: ") + r.value(QStringLiteral("cpf")).toString(), TextStyle{0, true});
    return true;
}
