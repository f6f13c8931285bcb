#include "banking/tfrmlivrocaixa.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/empresaatual.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

QString valor(qint64 centavos)
{
    return FormatarValor(double(centavos) / 100.0);
}

} // namespace

TfrmLivroCaixa::TfrmLivroCaixa(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmLivroCaixa"));
    setWindowTitle(QStringLiteral("Livro Caixa"));
    resize(1000, 640);
    DeclaraPeriodo(QStringLiteral("Data pesquisada:"), dt1, "dt1", dt2, "dt2");
    CheckBox2 = new QCheckBox(QStringLiteral("Filtrar por Banco/Caixa"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    AdicionaNaBarra(CheckBox2);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(200);
    DBLookupComboBox1->setEnabled(false);
    AdicionaNaBarra(DBLookupComboBox1, 1);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("data"), QStringLiteral("Data")},
                                       {QStringLiteral("codigo"), QStringLiteral("Código")},
                                       {QStringLiteral("origem_destino"), QStringLiteral("Origem/Destino")},
                                       {QStringLiteral("historico"), QStringLiteral("Histórico")},
                                       {QStringLiteral("entrada"), QStringLiteral("Entradas"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("saida"), QStringLiteral("Saídas"), QStringLiteral("##,##0.00")}});
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        return ModeloLista::Cores{QColor(), r.value(QStringLiteral("saida")).toDouble() > 0 ? QColor(Qt::red) : QColor()};
    });
    lblEntradas = DeclaraTotal("lblEntradas", QStringLiteral("Total das Entradas:"));
    lblSaidas = DeclaraTotal("lblSaidas", QStringLiteral("Total das Saídas:"));
    lblSaldoAtual = DeclaraTotal("lblSaldoAtual", QStringLiteral("Saldo Atual:"));
    lblSaldoAnterior = DeclaraTotal("lblSaldoAnterior", QStringLiteral("Saldo Anterior:"));

    carregaContas();
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            carregaContas();
        DBLookupComboBox1->setEnabled(on);
    });
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { btnPesquisarClick(); });

    const QDate hoje = Clock::today();
    dt1->setDate(hoje);
    dt2->setDate(hoje);
    btnPesquisarClick();
}

void TfrmLivroCaixa::carregaContas()
{
    const QVariant atual = DBLookupComboBox1->currentData();
    DBLookupComboBox1->clear();
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT codbanco, banco FROM cadbanco ORDER BY banco LIMIT 1000")))
        DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
    const int i = DBLookupComboBox1->findData(atual);
    DBLookupComboBox1->setCurrentIndex(i >= 0 ? i : -1);
}

bool TfrmLivroCaixa::btnPesquisarClick()
{
    const auto p = LePeriodo();
    if (!p)
        return false;
    LivroCaixa::Filtro f{p->inicio, p->fim, std::nullopt};
    if (CheckBox2->isChecked()) {
        if (DBLookupComboBox1->currentIndex() < 0) {
            Dialogs::warning(QStringLiteral("Selecione o Banco/Caixa a filtrar."), QStringLiteral("Atenção"));
            return false;
        }
        f.banco = DBLookupComboBox1->currentData().toInt();
    }
    const LivroCaixa::Resultado r = LivroCaixa::Pesquisa(f);
    DBGrid1->modelo()->setRegistros(
        LivroCaixa::Registros(r.linhas, QStringLiteral("codigo"), [](const auto &l) { return QVariant(l.codigo); }));
    m_saldos = r.saldos;
    m_periodo = TextoPeriodo();
    m_banco = f.banco ? DBLookupComboBox1->currentText() : QStringLiteral("TODOS");
    lblEntradas->setText(valor(m_saldos.creditos));
    lblSaidas->setText(valor(m_saldos.debitos));
    lblSaldoAtual->setText(valor(m_saldos.atual()));
    lblSaldoAnterior->setText(valor(m_saldos.anterior));
    return true;
}

GraphicReport TfrmLivroCaixa::Relatorio() const
{
    GraphicReport g;
    g.setTitle(QStringLiteral("Livro Caixa"));
    QStringList sub;
    if (const auto e = EmpresaDaSessao()) {
        auto v = [&](const char *c) { return e->value(QLatin1String(c)).toString(); };
        sub << v("fantasia") << v("endereco") + QStringLiteral(" - ") + v("bairro")
            << v("cidade") + QStringLiteral(" - ") + v("uf");
    }
    sub << QStringLiteral("Período: ") + m_periodo << QStringLiteral("Banco/Caixa: ") + m_banco;
    g.setSubtitles(sub);
    g.setColumns({ReportColumn::fixedWidth(QStringLiteral("Data")), {QStringLiteral("Origem / Destino"), 50},
                  {QStringLiteral("Histórico"), 70},
                  {QStringLiteral("Entradas"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), false, true},
                  {QStringLiteral("Saídas"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), false, true}});
    g.setShowGrandTotal(false);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros())
        g.addRow({r.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")), r.value(2), r.value(3), r.value(4),
                  r.value(5)});
    // The four figures of the search, as the screen shows them.
    g.addRecord({{{QStringLiteral("Total de Entradas:"), valor(m_saldos.creditos)},
                  {QStringLiteral("Total de Saídas:"), valor(m_saldos.debitos)}},
                 {{QStringLiteral("Total do Saldo:"), valor(m_saldos.atual())},
                  {QStringLiteral("Saldo Anterior:"), valor(m_saldos.anterior)}}});
    return g;
}

void TfrmLivroCaixa::btnImprimirClick()
{
    Relatorio().showPreview(this);
}
