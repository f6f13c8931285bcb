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

#include <QCheckBox>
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
    rd.setPageStart([&rd, titulo, periodo](int pagina) {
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
        rd.imp(5, 65, QStringLiteral("Débito"));
        rd.imp(5, 75, QStringLiteral("Crédito"));
        rd.imp(5, 85, QStringLiteral("Saldo"));
        rd.linhaHorizontal(6, 1, 96);
    });
    rd.abrir();
    const TextStyle k17{17};
    // An amount ending at `coluna`, at 17 cpi, or 20 when a wide one would
    // not keep within its cell (`largura` columns).
    const auto quantia = [&rd](int coluna, double largura, const QString &texto, const TextStyle &estilo) {
        rd.impdNaCaixa(LinhaAtual, coluna, largura, texto, estilo);
    };
    // A balance with its sign, then C (above zero) or D in the cell of its own.
    // The three amount cells stand three columns left of the heads' old
    // places (the history, cut to 30, ends at 50), so that the balance's
    // cell, from the rule of 81, holds a running balance whole with its
    // minus: past -1.000.000.000,00 at 17 cpi, up to -999.999.999.999,99 at
    // 20. In 9 columns the minus of such a balance landed in the payments'
    // cell and the rule crossed its first digit.
    const auto saldo = [&](qint64 centavos, const TextStyle &estilo) {
        quantia(93, 12.3, FormatFloat(QStringLiteral("##,##0.00"), double(centavos) / 100.0), estilo);
        rd.impf(LinhaAtual, 95, centavos > 0 ? QStringLiteral("C") : QStringLiteral("D"), estilo);
    };
    LinhasRelatorio avanca(rd, 7, 63);
    const Saldos::Periodo &s = m_resultado.saldos;
    TextStyle negrito;
    negrito.bold = true;
    rd.impf(LinhaAtual, 21, QStringLiteral("Saldo Anterior"), negrito);
    saldo(s.anterior, negrito);
    avanca.proxima();
    // Receipts under "Débito", payments under "Crédito": the cash account's
    // own side, where money in is a debit.
    QList<QPair<qint64, qint64>> valores;
    for (const RelCaixa::Linha &l : m_resultado.linhas)
        valores.append({l.entrada, l.saida});
    const QList<qint64> corridos = Saldos::Acumulados(s.anterior, valores);
    for (int i = 0; i < m_resultado.linhas.size(); ++i) {
        const RelCaixa::Linha &l = m_resultado.linhas[i];
        rd.impf(LinhaAtual, 2, TextoData(l.data), k17);
        // The level-4 code whole in its cell (a plan's code is 14
        // characters; a longer one at 20 cpi).
        rd.impf(LinhaAtual, 10, l.contaN4.left(17), TextStyle{l.contaN4.size() <= 14 ? 17 : 20});
        rd.imp(LinhaAtual, 21, (QStringLiteral("|") + l.historico).left(30));
        quantia(71, 9.3, FormatFloat(QStringLiteral("##,##0.00"), double(qAbs(l.entrada)) / 100.0), k17);
        quantia(80, 8.3, FormatFloat(QStringLiteral("##,##0.00"), double(qAbs(l.saida)) / 100.0), k17);
        saldo(corridos[i], k17);
        avanca.proxima();
    }
    for (const int coluna : {1, 9, 20, 62, 72, 81, 94, 96})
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
        rd.impval(LinhaAtual, 30, QStringLiteral("##,##0.00"), double(v) / 100.0);
    }
    return true;
}
