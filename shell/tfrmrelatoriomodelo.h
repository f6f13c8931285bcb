#pragma once
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/relatoriotexto.h"

#include <QStringList>

#include <optional>

class GrupoOpcoes;
class MaskedDateEdit;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TextPrinter;

// Base of the list and report screens. The screen declares its pieces in
// its constructor and the base lays them out and wires them the same way
// everywhere:
//   tool bar (Panel1), first line:  the period, the name filters, Pesquisar,
//                                   Imprimir, Sair;
//   tool bar, second line:          option groups and combos (only when any);
//   work panel (Panel2):            the list grid(s), then the totals footer.
// Pesquisar runs btnPesquisarClick, Imprimir btnImprimirClick (by default
// a text report through Imprime), Sair closes; the name filters, option
// groups and the period's exit search again where the screen asks for it.
// The period is read and refused in one place (LePeriodo), so a bad date
// is said once and nothing is searched.
class TfrmRelatorioModelo : public TfrmListaModelo
{
    Q_OBJECT
public:
    enum Botao { Pesquisar = 1, Imprimir = 2, Sair = 4 };
    // Automatica: a filter searches again on every change, the period on
    // leaving its last date.
    enum class Busca { Manual, Automatica };
    explicit TfrmRelatorioModelo(QWidget *owner = nullptr, int botoes = Pesquisar | Imprimir | Sair);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    // Reads the period and the filters and fills the list(s) and the footer;
    // false when the period was refused (the list is left as it was).
    virtual bool btnPesquisarClick() = 0;
    // Prints the text report of Imprime on a new TextPrinter (preview,
    // printer or PDF as the printer offers); a screen with a graphic report
    // overrides it.
    virtual void btnImprimirClick();
    // Fills `rd` with the report; false when nothing is to be printed.
    virtual bool Imprime(TextPrinter &rd);

protected:

    // The period: "<rotulo>" d1 "a" d2, the first thing on the tool bar.
    // Automatica: leaving the end date searches again. Gives the caption,
    // for a screen whose caption follows a filter.
    QLabel *DeclaraPeriodo(const QString &rotulo, MaskedDateEdit *&d1, const char *nome1, MaskedDateEdit *&d2,
                        const char *nome2, Busca busca = Busca::Manual);
    // A period of one date.
    QLabel *DeclaraData(const QString &rotulo, MaskedDateEdit *&d, const char *nome, Busca busca = Busca::Manual);
    // The period as typed (a single date gives a period of that day);
    // refused with its message, nothing then. A screen with no period
    // gets an empty Periodo.
    std::optional<Periodo> LePeriodo() const;
    // "d1 a d2" as typed, for a heading (the single date for one date).
    QString TextoPeriodo() const;

    // A name filter (upper case, about 20 characters wide) after its caption
    // on the first line; Automatica: every keystroke searches again.
    QLineEdit *FiltroNome(const char *nome, const QString &rotulo, Busca busca = Busca::Automatica);
    // An option group on the second line; Automatica: a click searches again.
    GrupoOpcoes *FiltroOpcoes(const char *nome, const QString &titulo, const QStringList &itens, int colunas,
                              Busca busca = Busca::Automatica);
    // A combo after its caption (none when empty) on the second line.
    QComboBox *FiltroCombo(const char *nome, const QString &rotulo);
    // A further button of the tool bar (another print, a refresh), before
    // Imprimir or, without it, before Sair.
    QPushButton *DeclaraBotao(const char *nome, const QString &texto);
    // Any other widget of the tool bar's first line, before the buttons.
    void AdicionaNaBarra(QWidget *w, int esticar = 0);
    // The lines of the tool bar, for a screen that places more on them.
    QHBoxLayout *linhaFiltros() const { return m_linha1; }
    QHBoxLayout *segundaLinha();

    // A list grid of the work panel, above the footer, taking `esticar`
    // shares of the panel's height.
    GradeLista *DeclaraLista(const char *nome, const QList<ColunaLista> &colunas, int esticar = 1);
    // Any other widget of the work panel (a tab control holding the grids).
    void AdicionaNoCorpo(QWidget *w, int esticar = 1);
    // A total of the footer: its caption and the named label the search
    // fills, right-aligned on the footer's line `linha` after those before.
    QLabel *DeclaraTotal(const char *nome, const QString &rotulo, int linha = 0);

private:
    QVBoxLayout *m_barra;
    QHBoxLayout *m_linha1;
    QHBoxLayout *m_filtros;
    QHBoxLayout *m_linha2 = nullptr;
    QVBoxLayout *m_corpo;
    QGridLayout *m_rodape;
    QList<int> m_totaisPorLinha;
    MaskedDateEdit *m_inicio = nullptr;
    MaskedDateEdit *m_fim = nullptr;
};

// The sum of a money column of the rows a grid shows, added in checked
// centavos (each line's figure taken to its centavos as the kit rounds it,
// 1,005 to 1,01) so that the footer is the sum of the figures on the lines,
// exact however large, never wrapped round: as a SomaDinheiro, in centavos
// for the footer's text (FormatarCentavos), and in reais. A sum past what
// 64 bits hold, or over a stored value that has no centavos, is out of
// range: kCentavosForaDoAlcance, NaN in reais, shown as the mark.
SomaDinheiro SomaDaColuna(const GradeLista *grade, const QString &campo);
qint64 SomaCentavos(const GradeLista *grade, const QString &campo);
double SomaColuna(const GradeLista *grade, const QString &campo);
