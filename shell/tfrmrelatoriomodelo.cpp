/*
 * Lays out a report screen's tool bar and work panel, and connects its filters and buttons to the
 * search and print methods that each screen overrides. The constructor builds the empty layouts,
 * so the declaring methods can only place pieces afterwards, mostly from a derived constructor.
 * The date boxes declared last are remembered, and the period methods read them when a search
 * runs. The functions at the end total a grid column from the rows its model holds.
 */
#include "tfrmrelatoriomodelo.h"

#include "campos.h"
#include "fieldbinding.h"
#include "grupoopcoes.h"
#include "maskeddateedit.h"

#include "platform/larguracaixa.h"
#include "platform/leituranumeros.h"
#include "platform/textpage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// A button left out of botoes stays null, so code using it must check first. The clicks go through
// lambdas that call virtual methods, which reach the screen's own override once it is constructed.
TfrmRelatorioModelo::TfrmRelatorioModelo(QWidget *owner, int botoes) : TfrmListaModelo(owner)
{
    m_barra = new QVBoxLayout(Panel1);
    m_linha1 = new QHBoxLayout;
    m_filtros = new QHBoxLayout;
    // The filters have their own layout with the stretch, so those added later still stand left of
    // the buttons.
    m_linha1->addLayout(m_filtros, 1);
    m_barra->addLayout(m_linha1);
    if (botoes & Pesquisar) {
        btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
        m_linha1->addWidget(btnPesquisar);
        connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    }
    if (botoes & Imprimir) {
        btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
        m_linha1->addWidget(btnImprimir);
        connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    }
    if (botoes & Sair) {
        btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
        m_linha1->addWidget(btnSair);
        connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    }

    m_corpo = new QVBoxLayout(Panel2);
    m_rodape = new QGridLayout;
    m_rodape->setColumnStretch(0, 1);
    // The footer goes in first and must stay the last item, because AdicionaNoCorpo inserts at
    // count() - 1.
    m_corpo->addLayout(m_rodape);
}

void TfrmRelatorioModelo::btnImprimirClick()
{
    TextPrinter rd;
    if (Imprime(rd))
        rd.fechar();
}

// Returning false keeps btnImprimirClick from calling fechar, so a screen that doesn't override
// this prints nothing.
bool TfrmRelatorioModelo::Imprime(TextPrinter &)
{
    return false;
}

QLabel *TfrmRelatorioModelo::DeclaraPeriodo(const QString &rotulo, MaskedDateEdit *&d1, const char *nome1,
                                            MaskedDateEdit *&d2, const char *nome2, Busca busca)
{
    QHBoxLayout *linha = LinhaPeriodo(Panel1, rotulo, d1, nome1, d2, nome2);
    // Position 0 puts the period first even when name filters were declared before it.
    m_filtros->insertLayout(0, linha);
    m_inicio = d1;
    m_fim = d2;
    if (busca == Busca::Automatica)
        AoSairDoCampo(d2, [this](QWidget *) { btnPesquisarClick(); });
    // This relies on LinhaPeriodo placing the caption as the first item of the line.
    return qobject_cast<QLabel *>(linha->itemAt(0)->widget());
}

QLabel *TfrmRelatorioModelo::DeclaraData(const QString &rotulo, MaskedDateEdit *&d, const char *nome, Busca busca)
{
    d = new MaskedDateEdit(Panel1);
    d->setObjectName(QString::fromLatin1(nome));
    auto *legenda = new QLabel(rotulo, Panel1);
    // Both inserts use position 0, so the date goes in first and the caption then pushes it to the
    // right.
    m_filtros->insertWidget(0, d);
    m_filtros->insertWidget(0, legenda);
    m_inicio = d;
    // A null m_fim beside a set m_inicio is what marks a single-date period for LePeriodo and
    // TextoPeriodo.
    m_fim = nullptr;
    if (busca == Busca::Automatica)
        AoSairDoCampo(d, [this](QWidget *) { btnPesquisarClick(); });
    return legenda;
}

std::optional<Periodo> TfrmRelatorioModelo::LePeriodo() const
{
    // A screen without dates gets a filled optional, not nullopt, so callers can treat nullopt
    // purely as a refusal.
    if (!m_inicio)
        return Periodo{};
    if (!m_fim) {
        const auto d = LeDataRelatorio(m_inicio);
        if (!d)
            return std::nullopt;
        return Periodo{*d, *d};
    }
    // The :: is needed because the member of the same name hides the free function.
    return ::LePeriodo(m_inicio, m_fim);
}

QString TfrmRelatorioModelo::TextoPeriodo() const
{
    if (!m_inicio)
        return {};
    if (!m_fim)
        return m_inicio->text();
    return m_inicio->text() + QStringLiteral(" a ") + m_fim->text();
}

QLineEdit *TfrmRelatorioModelo::FiltroNome(const char *nome, const QString &rotulo, Busca busca)
{
    auto *e = new QLineEdit(Panel1);
    e->setObjectName(QString::fromLatin1(nome));
    ForcaMaiusculas(e);
    // A name searched shows about 20 characters, however full the line.
    DimensionaCaixaTexto(e);
    if (!rotulo.isEmpty())
        m_filtros->addWidget(new QLabel(rotulo, Panel1));
    m_filtros->addWidget(e, 1);
    // textChanged also fires when code sets the text, so filling this box in a constructor
    // searches before later widgets exist.
    if (busca == Busca::Automatica)
        connect(e, &QLineEdit::textChanged, this, [this] { btnPesquisarClick(); });
    return e;
}

QHBoxLayout *TfrmRelatorioModelo::segundaLinha()
{
    if (!m_linha2) {
        m_linha2 = new QHBoxLayout;
        m_barra->addLayout(m_linha2);
    }
    return m_linha2;
}

GrupoOpcoes *TfrmRelatorioModelo::FiltroOpcoes(const char *nome, const QString &titulo, const QStringList &itens,
                                              int colunas, Busca busca)
{
    auto *g = new GrupoOpcoes(nome, titulo, itens, colunas, Panel1);
    segundaLinha()->addWidget(g, 1);
    if (busca == Busca::Automatica)
        connect(g, &GrupoOpcoes::clicked, this, [this] { btnPesquisarClick(); });
    return g;
}

QComboBox *TfrmRelatorioModelo::FiltroCombo(const char *nome, const QString &rotulo)
{
    auto *c = new QComboBox(Panel1);
    c->setObjectName(QString::fromLatin1(nome));
    if (!rotulo.isEmpty())
        segundaLinha()->addWidget(new QLabel(rotulo, Panel1));
    segundaLinha()->addWidget(c);
    return c;
}

QPushButton *TfrmRelatorioModelo::DeclaraBotao(const char *nome, const QString &texto)
{
    QPushButton *b = CriaBotao(Panel1, nome, texto);
    QPushButton *depois = btnImprimir ? btnImprimir : btnSair;
    // With all three standard buttons, the filters are item 0, Pesquisar 1 and Imprimir 2, so the
    // new button takes 2 and Imprimir moves to 3. Further buttons therefore keep their order of
    // declaration.
    const int posicao = depois ? m_linha1->indexOf(depois) : -1;
    m_linha1->insertWidget(posicao >= 0 ? posicao : m_linha1->count(), b);
    return b;
}

void TfrmRelatorioModelo::AdicionaNaBarra(QWidget *w, int esticar)
{
    m_filtros->addWidget(w, esticar);
}

GradeLista *TfrmRelatorioModelo::DeclaraLista(const char *nome, const QList<ColunaLista> &colunas, int esticar)
{
    GradeLista *g = CriaGradeLista(Panel2, nome, colunas);
    AdicionaNoCorpo(g, esticar);
    return g;
}

void TfrmRelatorioModelo::AdicionaNoCorpo(QWidget *w, int esticar)
{
    // Everything of the body stands above the footer, the last item.
    m_corpo->insertWidget(m_corpo->count() - 1, w, esticar);
}

QLabel *TfrmRelatorioModelo::DeclaraTotal(const char *nome, const QString &rotulo, int linha)
{
    // A figure, or a text the report reads (a date, a name): the kit's
    // label, which never widens the window past the screen.
    QLabel *l = Rotulo(Panel2, nome);
    // Grows the per-line counters up to linha, so lines may be declared in any order; linha must
    // not be negative.
    while (m_totaisPorLinha.size() <= linha)
        m_totaisPorLinha.append(0);
    // Column 0 stretches, so the totals stand at the right, each caption
    // before its figure.
    const int coluna = 1 + 2 * m_totaisPorLinha[linha]++;
    // The first total of a line takes columns 1 and 2, the second 3 and 4.
    m_rodape->addWidget(new QLabel(rotulo, Panel2), linha, coluna);
    m_rodape->addWidget(l, linha, coluna + 1);
    return l;
}

SomaDinheiro SomaDaColuna(const GradeLista *grade, const QString &campo)
{
    SomaDinheiro soma;
    for (const QSqlRecord &r : grade->modelo()->registros())
        soma.somaCentavos(CentavosDe(r.value(campo)));
    return soma;
}

qint64 SomaCentavos(const GradeLista *grade, const QString &campo)
{
    return SomaDaColuna(grade, campo).centavos();
}

// Each call walks all the rows again; a screen needing both centavos and reais can keep one
// SomaDaColuna result.
double SomaColuna(const GradeLista *grade, const QString &campo)
{
    return SomaDaColuna(grade, campo).reais();
}
