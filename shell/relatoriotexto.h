#pragma once
#include <QSqlRecord>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class GradeLista;
class MaskedDateEdit;
struct ColunaLista;
class QHBoxLayout;
class CaixaEspera;
class QWidget;
class TextPrinter;

// Pieces shared by the report screens of every subsystem: the period typed in
// two date edits, the running line of a text report, the identification block
// of its heading and the progress of a long print.

struct Periodo
{
    QDate inicio;
    QDate fim;
};

// The date typed in a report's date edit; a text that is no date is refused
// with "'<texto>' não é uma data válida." and gives nothing.
std::optional<QDate> LeDataRelatorio(const MaskedDateEdit *edit);
// The period of two date edits; a date that is no date, or an end before the
// start, is refused with a message and gives nothing.
std::optional<Periodo> LePeriodo(const MaskedDateEdit *inicio, const MaskedDateEdit *fim);

// "<rotulo>" d1 "a" d2 on one line of a screen's tool bar; creates the two
// named edits.
QHBoxLayout *LinhaPeriodo(QWidget *parent, const QString &rotulo, MaskedDateEdit *&d1, const char *nome1,
                          MaskedDateEdit *&d2, const char *nome2);

// The running line of a text report (the shared LinhaAtual): a step past the
// last body line starts a new page and puts the line back at the first.
class LinhasRelatorio
{
public:
    // `inicia`: the running line starts at the first body line.
    LinhasRelatorio(TextPrinter &rd, int primeira, int ultima, bool inicia = true);
    // Moves down `passos` lines, breaking the page where the body ends.
    void proxima(int passos = 1);
    // Starts a new page when the current line is past the last body line.
    void testaPagina();
    int primeira() const { return m_primeira; }
    int ultima() const { return m_ultima; }

private:
    TextPrinter &m_rd;
    int m_primeira;
    int m_ultima;
};

// The texts of a heading's identification block.
QString TextoPagina(const QString &prefixo, int pagina);   // prefixo + page + " de &page&"
QString TextoImpressoEm();                                 // "Impresso em: " + date and time
QString TextoImpressoPor();                                // "Impresso por: " + the user's name
// A row's amount as the prints write it: from its centavos (a server's
// exact sum, its decimal text, to the centavo).
QString DinheiroDe(const QSqlRecord &r, const char *campo);
// Prints `textos` right-aligned to column `coluna`, one a line from `linha`,
// in `pitch` characters per inch; an empty text leaves its line blank.
void ImprimeADireita(TextPrinter &rd, int linha, int coluna, int pitch, const QStringList &textos);

// The progress of a print that runs over many rows: a wait box that appears
// only when the work lasts, moved on by `passo`, and steps aside for every
// question and preview the print shows meanwhile.
class ProgressoRelatorio
{
public:
    ProgressoRelatorio(QWidget *parent, const QString &texto, int total);
    ~ProgressoRelatorio();
    void passo(int feitos);

private:
    std::unique_ptr<CaixaEspera> m_dialogo;
    int m_total;
};

// A date as the reports print it (dd/mm/yyyy; empty for no date).
QString TextoData(const QVariant &valor);

// A named list grid with its columns.
GradeLista *CriaGradeLista(QWidget *parent, const char *nome, const QList<ColunaLista> &colunas);
