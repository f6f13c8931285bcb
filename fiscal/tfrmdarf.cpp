/*
 * Shows one year's fiscal totals as a table of twelve months and a totals row, seven columns wide,
 * and prints it. The constructor builds the grid of labels, puts the current year in the box and
 * runs the search once. A search replaces m_tabela whole with what CalculaDARF returns and copies
 * it into rotulo; printing reads m_tabela alone, so a year typed but not searched does not reach
 * the paper.
 */
#include "tfrmdarf.h"

#include "platform/leituranumeros.h"
#include "platform/routines.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textpage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The label names of the screen, by column, and the totals row's.
const char *const kPrefixos[7] = {"lbl", "v", "con", "oe", "os", "serv", "tot"};
const char *const kTotais[7] = {"Label15", "Label18", "Label23", "Label38", "Label52", "Label36", "Label37"};
// Maps the first six screen columns to the table's own column indexes, so values are picked by
// kOrdem[c] and not by c. The seventh column, the total, has no entry here: it comes from total[m]
// and totalGeral.
const TabelaDARF::Coluna kOrdem[6] = {TabelaDARF::Compras,     TabelaDARF::Vendas,    TabelaDARF::Consumo,
                                      TabelaDARF::OutEntradas, TabelaDARF::OutSaidas, TabelaDARF::Servicos};
} // namespace

TfrmDARF::TfrmDARF(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDARF"));
    setWindowTitle(QStringLiteral("DARF"));
    resize(900, 520);
    edtAno = new QLineEdit(Panel1);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    // A year: a mask of four digits, so a point or comma typed in it is
    // never taken as a digit's place ("2.026" is 2026, not "2.02").
    edtAno->setInputMask(QStringLiteral("0000"));
    DeclaraCampoNumero(edtAno, RegraNumero::inteiro(0, 9999), QStringLiteral("Ano:"));
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Ano:"), Panel1));
    top->addWidget(edtAno);
    top->addWidget(btnPesquisar);
    top->addWidget(SpeedButton1);
    top->addStretch();
    top->addWidget(btnSair);

    auto *g = new QGridLayout(Panel2);
    const char *titulos[7] = {"Compras", "Vendas", "Consumo", "Out. Entradas", "Out. Saídas", "Serviços", "Total"};
    for (int c = 0; c < 7; ++c)
        g->addWidget(new QLabel(QString::fromUtf8(titulos[c]), Panel2), 0, c + 1, Qt::AlignRight);
    const QStringList meses = MesesDARF();
    for (int m = 0; m < 13; ++m) {
        g->addWidget(new QLabel(m < 12 ? meses.at(m) : QStringLiteral("Total.......:"), Panel2), m + 1, 0);
        for (int c = 0; c < 7; ++c) {
            auto *l = new QLabel(QStringLiteral("0,00"), Panel2);
            // Month rows get the prefix plus a two-digit month, so m = 0, c = 1 is "v01" and m =
            // 11, c = 6 is "tot12"; the row m = 12 takes its fixed names from kTotais.
            l->setObjectName(m < 12 ? QLatin1String(kPrefixos[c]) + QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0'))
                                    : QLatin1String(kTotais[c]));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(l, m + 1, c + 1);
            rotulo[m][c] = l;
        }
    }
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    edtAno->setText(Clock::today().toString(QStringLiteral("yyyy")));
    // Needs edtAno filled first, since the search reads the year from it.
    btnPesquisarClick();
}

void TfrmDARF::btnPesquisarClick()
{
    bool ok = false;
    const int ano = edtAno->text().trimmed().toInt(&ok);
    // The mask lets the box hold fewer than four digits: an empty one fails toInt and "26" is
    // below 1000. Either way the previous table stays in m_tabela and on the screen.
    if (!ok || ano < 1000) {
        Dialogs::warning(QStringLiteral("Informe o ano com quatro dígitos."));
        return;
    }
    m_tabela = CalculaDARF(ano);
    for (int m = 0; m < 12; ++m) {
        for (int c = 0; c < 6; ++c)
            rotulo[m][c]->setText(FormatarCentavos(m_tabela.valor[m][kOrdem[c]]));
        rotulo[m][6]->setText(FormatarCentavos(m_tabela.total[m]));
    }
    for (int c = 0; c < 6; ++c)
        rotulo[12][c]->setText(FormatarCentavos(m_tabela.totalColuna[kOrdem[c]]));
    rotulo[12][6]->setText(FormatarCentavos(m_tabela.totalGeral));
}

void TfrmDARF::SpeedButton1Click()
{
    // Prints what the screen shows; it does not search again.
    TextPrinter p;
    ImprimeDARF(p, m_tabela);
}
