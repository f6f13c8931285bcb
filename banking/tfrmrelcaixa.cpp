#include "banking/comum.h"
#include "banking/tfrmrelcaixa.h"

#include "banking/livrocaixa.h"

#include "platform/clock.h"
#include "platform/larguracaixa.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/fieldbinding.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriotexto.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>

TfrmRelCaixa::TfrmRelCaixa(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelCaixa"));
    setWindowTitle(QStringLiteral("Relatório do Caixa"));
    resize(1000, 640);
    DeclaraPeriodo(QStringLiteral("Data pesquisada:"), dt1, "dt1", dt2, "dt2");
    CheckBox2 = new QCheckBox(QStringLiteral("Filtrar pela conta Contábil"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    AdicionaNaBarra(CheckBox2);
    edtConta = new QLineEdit(this);
    edtConta->setObjectName(QStringLiteral("edtConta"));
    edtConta->setMaxLength(40);
    DimensionaCaixaTexto(edtConta);
    edtConta->setEnabled(false);
    AdicionaNaBarra(edtConta, 1);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("data"), QStringLiteral("Data")},
                                       {QStringLiteral("CodContaN4"), QStringLiteral("Código")},
                                       {QStringLiteral("origem_destino"), QStringLiteral("Origem/Destino")},
                                       {QStringLiteral("historico"), QStringLiteral("Histórico")},
                                       {QStringLiteral("entrada"), QStringLiteral("Entradas"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("saida"), QStringLiteral("Saídas"), QStringLiteral("##,##0.00")}});
    lblEntradas = DeclaraTotal("lblEntradas", QStringLiteral("Total das Entradas:"));
    lblSaidas = DeclaraTotal("lblSaidas", QStringLiteral("Total das Saídas:"));
    lblSaldoFinal = DeclaraTotal("lblSaldoFinal", QStringLiteral("Saldo Final:"));
    lblSaldoInicial = DeclaraTotal("lblSaldoInicial", QStringLiteral("Saldo Inicial:"));
    lblUltimaMov = DeclaraTotal("lblUltimaMov", QStringLiteral("Data Últ. Movimentação:"), 1);
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        edtConta->setEnabled(on);
        btnPesquisarClick();
    });
    const QDate hoje = Clock::today();
    dt1->setDate(hoje);
    dt2->setDate(hoje);
    btnPesquisarClick();
}

bool TfrmRelCaixa::btnPesquisarClick()
{
    const auto p = LePeriodo();
    if (!p)
        return false;
    m_resultado = RelCaixa::Pesquisa(
        {p->inicio, p->fim, CheckBox2->isChecked() ? edtConta->text().trimmed() : QString()});
    DBGrid1->modelo()->setRegistros(LivroCaixa::Registros(m_resultado.linhas, QStringLiteral("CodContaN4"),
                                                          [](const auto &l) { return QVariant(l.contaN4); }));
    const Saldos::Periodo &s = m_resultado.saldos;
    lblEntradas->setText(valor(s.creditos));
    lblSaidas->setText(valor(s.debitos));
    // The period's own result: receipts less payments, without the balance
    // brought forward (the printed ledger's last line carries that one).
    lblSaldoFinal->setText(valor(s.creditos - s.debitos));
    lblSaldoInicial->setText(valor(s.anterior));
    lblUltimaMov->setText(TextoData(m_resultado.ultimaAntes));
    return true;
}

bool TfrmRelCaixa::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    const QString conta = edtConta->text().trimmed();
    const QString titulo = CheckBox2->isChecked() ? QStringLiteral("Relação do Caixa da Conta: ") + conta
                                                  : QStringLiteral("Relação do Caixa Todas as Contas");
    const QString periodo = QStringLiteral("Período: ") + TextoPeriodo();
    rd.setTitle(QStringLiteral("Relatório do Caixa"));
    rd.setSemAcento(true);
    // The ledger is a box: a rule under the heads and under the last line,
    // and, closing it, the vertical rules between its columns. Each figure
    // sits in the cell between two of them; the dashed lines, crossed by
    // the rules, are drawn as rules too.
    const Saldos::Periodo &s = m_resultado.saldos;
    // Receipts under "Débito", payments under "Crédito": the cash account's
    // own side, where money in is a debit.
    QList<QPair<qint64, qint64>> valores;
    for (const RelCaixa::Linha &l : m_resultado.linhas)
        valores.append({l.entrada, l.saida});
    const QList<qint64> corridos = Saldos::Acumulados(s.anterior, valores);
    // Every figure from its centavos (`valor`): a sum past 15 digits keeps
    // them all.
    // The ledger's cells. The usual ones stand three columns left of the
    // heads' old places (the history, cut to 30, ends at 50), so that the
    // balance's cell, from the rule of 81, holds a running balance whole
    // with its minus: past -1.000.000.000,00 at 17 cpi, up to
    // -999.999.999.999,99 at 20. A period with an amount those cells do not
    // hold even at 20 cpi (a receipt or a payment from 1.000.000.000,00, a
    // balance past -9.999.999.999.999,99: the cash report sums what every
    // road wrote) takes the history's free columns: each amount's cell
    // holds the widest a money box takes (9.999.999.999.999,99) and the
    // balance's a sum of many of them, each parted from its neighbour by a
    // rule.
    struct Celulas
    {
        int regras[8];
        int cabecas[3];     // "Débito", "Crédito", "Saldo"
        int fim[3];         // where the receipt, the payment and the balance end
        double largura[3];  // the room each has before the rule on its left
    };
    static constexpr Celulas kUsuais{{1, 9, 20, 62, 72, 81, 94, 96}, {65, 75, 85}, {71, 80, 93}, {9.3, 8.3, 12.3}};
    static constexpr Celulas kLargas{{1, 9, 20, 52, 65, 78, 94, 96}, {55, 68, 81}, {64, 77, 93}, {12.3, 12.3, 15.3}};
    const auto cabe = [&rd](int k, qint64 centavos) {
        return rd.pitchNaCaixa(valor(centavos), kUsuais.largura[k], TextStyle{17}) > 0;
    };
    bool usuais = cabe(2, s.anterior);
    for (int i = 0; usuais && i < m_resultado.linhas.size(); ++i) {
        const RelCaixa::Linha &l = m_resultado.linhas[i];
        usuais = cabe(0, qAbs(l.entrada)) && cabe(1, qAbs(l.saida)) && cabe(2, corridos[i]);
    }
    const Celulas &celulas = usuais ? kUsuais : kLargas;
    rd.setPageStart([&rd, titulo, periodo, &celulas](int pagina) {
        TextStyle expandido;
        expandido.expanded = true;
        // Centred on 45 the title has 89 columns; with a long account code
        // (the box takes 40 characters) it narrows.
        if (const int passo = rd.pitchNaCaixa(titulo, 89, expandido); passo != 12)
            expandido.pitch = passo > 0 ? passo : 20;
        rd.impc(2, 45, titulo, expandido);
        rd.impc(3, 45, periodo);
        rd.impc(4, 45, TextoPagina(QStringLiteral("Página :"), pagina));
        rd.imp(5, 1, QStringLiteral("Data"));
        rd.imp(5, 10, QStringLiteral("Histórico"));
        rd.imp(5, celulas.cabecas[0], QStringLiteral("Débito"));
        rd.imp(5, celulas.cabecas[1], QStringLiteral("Crédito"));
        rd.imp(5, celulas.cabecas[2], QStringLiteral("Saldo"));
        rd.linhaHorizontal(6, 1, 96);
    });
    rd.abrir();
    const TextStyle k17{17};
    // An amount in its cell, at 17 cpi, or 20 when a wide one would not
    // keep within it.
    const auto quantia = [&rd, &celulas](int k, const QString &texto, const TextStyle &estilo) {
        rd.impdNaCaixa(LinhaAtual, celulas.fim[k], celulas.largura[k], texto, estilo);
    };
    // A balance with its sign, then C (above zero) or D in the cell of its own.
    const auto saldo = [&](qint64 centavos, const TextStyle &estilo) {
        quantia(2, valor(centavos), estilo);
        rd.impf(LinhaAtual, 95, centavos > 0 ? QStringLiteral("C") : QStringLiteral("D"), estilo);
    };
    LinhasRelatorio avanca(rd, 7, 63);
    TextStyle negrito;
    negrito.bold = true;
    rd.impf(LinhaAtual, 21, QStringLiteral("Saldo Anterior"), negrito);
    saldo(s.anterior, negrito);
    avanca.proxima();
    for (int i = 0; i < m_resultado.linhas.size(); ++i) {
        const RelCaixa::Linha &l = m_resultado.linhas[i];
        rd.impf(LinhaAtual, 2, TextoData(l.data), k17);
        // The level-4 code whole in its cell (a plan's code is 14
        // characters; a longer one at 20 cpi).
        rd.impf(LinhaAtual, 10, CortaEmColunas(l.contaN4, 17), TextStyle{ColunasDoTexto(l.contaN4) <= 14 ? 17 : 20});
        rd.imp(LinhaAtual, 21, CortaEmColunas(QStringLiteral("|") + l.historico, 30));
        quantia(0, valor(qAbs(l.entrada)), k17);
        quantia(1, valor(qAbs(l.saida)), k17);
        saldo(corridos[i], k17);
        avanca.proxima();
    }
    for (const int coluna : celulas.regras)
        rd.linhaVertical(coluna, 6, LinhaAtual);
    rd.linhaHorizontal(LinhaAtual, 1, 96);
    avanca.proxima(2);
    rd.impf(LinhaAtual, 1, QStringLiteral("Resumo.....:"), negrito);
    const qint64 final = corridos.isEmpty() ? s.anterior : corridos.last();
    const QList<QPair<QString, qint64>> resumo = {{QStringLiteral("Débitos....:"), s.creditos},
                                                 {QStringLiteral("Créditos...:"), s.debitos},
                                                 {QStringLiteral("Saldo Final:"), final}};
    for (const auto &[rotulo, v] : resumo) {
        avanca.proxima();
        rd.impf(LinhaAtual, 1, rotulo, negrito);
        // In the mask's 9 columns from 30; a wider figure starts further left.
        const QString texto = valor(v);
        rd.imp(LinhaAtual, 30 - std::max<int>(0, int(texto.size()) - 9), texto.rightJustified(9));
    }
    return true;
}
