/*
 * Supplies the small shared steps of a printed report: reading and checking its dates, keeping the
 * running line, writing heading texts and showing progress. A screen reads its period first, with
 * LePeriodo building on LeDataRelatorio, and an empty result means the person was already told
 * why. While printing, LinhasRelatorio moves the shared LinhaAtual and asks the printer for a new
 * page, and ProgressoRelatorio is told how many rows are done.
 */
#include "relatoriotexto.h"

#include "gradelista.h"
#include "maskeddateedit.h"
#include "session.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/janelaprogresso.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>

// The range is tested before validity, so a date outside it gets the range message and not the one
// for a text that is no date.
std::optional<QDate> LeDataRelatorio(const MaskedDateEdit *edit)
{
    const QDate d = edit->date();
    if (edit->isOutOfRange()) {
        Dialogs::warning(MensagemIntervaloDatas());
        return std::nullopt;
    }
    if (!d.isValid()) {
        Dialogs::warning(QStringLiteral("'%1' não é uma data válida.").arg(edit->text()));
        return std::nullopt;
    }
    return d;
}

// The end is read only after the start was accepted, so one attempt shows at most one message.
// Equal dates pass: a period of a single day is valid.
std::optional<Periodo> LePeriodo(const MaskedDateEdit *inicio, const MaskedDateEdit *fim)
{
    const auto d1 = LeDataRelatorio(inicio);
    if (!d1)
        return std::nullopt;
    const auto d2 = LeDataRelatorio(fim);
    if (!d2)
        return std::nullopt;
    if (*d2 < *d1) {
        Dialogs::warning(QStringLiteral("A data final do período é anterior à data inicial."));
        return std::nullopt;
    }
    return Periodo{*d1, *d2};
}

QHBoxLayout *LinhaPeriodo(QWidget *parent, const QString &rotulo, MaskedDateEdit *&d1, const char *nome1,
                          MaskedDateEdit *&d2, const char *nome2)
{
    d1 = new MaskedDateEdit(parent);
    d1->setObjectName(QString::fromLatin1(nome1));
    d2 = new MaskedDateEdit(parent);
    d2->setObjectName(QString::fromLatin1(nome2));
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(rotulo, parent));
    linha->addWidget(d1);
    linha->addWidget(new QLabel(QStringLiteral("a"), parent));
    linha->addWidget(d2);
    return linha;
}

// With `inicia` false LinhaAtual stays where it is, and the body goes on from the line already
// reached.
LinhasRelatorio::LinhasRelatorio(TextPrinter &rd, int primeira, int ultima, bool inicia)
    : m_rd(rd), m_primeira(primeira), m_ultima(ultima)
{
    if (inicia)
        LinhaAtual = primeira;
}

// The page is tested after each single line, so the steps left over continue on the new page: with
// a body of 10 to 60, two steps from 60 go to 61, which becomes 10, and then to 11.
void LinhasRelatorio::proxima(int passos)
{
    for (int i = 0; i < passos; ++i) {
        ++LinhaAtual;
        testaPagina();
    }
}

void LinhasRelatorio::testaPagina()
{
    // The last line itself is still printable. LinhaAtual is put back before the page is asked
    // for, so what novapagina runs already finds the first line.
    if (LinhaAtual > m_ultima) {
        LinhaAtual = m_primeira;
        m_rd.novapagina();
    }
}

QString DinheiroDe(const QSqlRecord &r, const char *campo)
{
    return FormatarCentavos(CentavosDe(r.value(QLatin1String(campo))));
}

QString TextoPagina(const QString &prefixo, int pagina)
{
    return prefixo + QString::number(pagina) + QStringLiteral(" de &page&");
}

QString TextoImpressoEm()
{
    return QStringLiteral("Impresso em: ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString TextoImpressoPor()
{
    return QStringLiteral("Impresso por: ") + Session::NomeUsuario;
}

void ImprimeADireita(TextPrinter &rd, int linha, int coluna, int pitch, const QStringList &textos)
{
    for (int i = 0; i < textos.size(); ++i)
        if (!textos.at(i).isEmpty())
            rd.impd(linha + i, coluna, textos.at(i), TextStyle{pitch});
}

ProgressoRelatorio::ProgressoRelatorio(QWidget *parent, const QString &texto, int total) : m_total(total)
{
    m_dialogo = std::make_unique<CaixaEspera>(texto, QString(), total, parent);
    m_dialogo->setMinimumDuration(700);
    m_dialogo->setValue(0);
}

// Defined here, where CaixaEspera is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ProgressoRelatorio::~ProgressoRelatorio() = default;

void ProgressoRelatorio::passo(int feitos)
{
    // Every row would repaint more than it prints; a step of about 1 % is enough.
    const int salto = std::max(1, m_total / 100);
    // With 1000 rows the step is 10; below 100 the division gives 0 and max makes it 1, which also
    // keeps the remainder from dividing by zero. The last row passes whatever the step, so the box
    // reaches its end.
    if (feitos % salto == 0 || feitos >= m_total) {
        m_dialogo->avanca(std::min(feitos, m_total));
        // Lets the box repaint while the print holds the thread; clicks and keys are held back so
        // that no other action starts in the middle of it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QString TextoData(const QVariant &valor)
{
    return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

GradeLista *CriaGradeLista(QWidget *parent, const char *nome, const QList<ColunaLista> &colunas)
{
    auto *g = new GradeLista(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setColunas(colunas);
    return g;
}
