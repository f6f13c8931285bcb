#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <memory>

class QWidget;

// A wait box: the bar a person watches while a long read, file or print
// runs. It never covers what the work asks: while a question, a preview or
// any other modal window is up, every wait box that was there before it
// steps aside (hidden; one whose time to appear comes meanwhile waits) and
// comes back at the work's next step. Every wait or progress box of the
// program is one of these (JanelaProgresso, the reports' ProgressoRelatorio).
class CaixaEspera : public QProgressDialog
{
public:
    CaixaEspera(const QString &texto, const QString &cancelar, int maximo, QWidget *parent);
    ~CaixaEspera() override;

    // The work moved on to `valor`; a box that stepped aside comes back
    // (unless that step ends the work).
    void avanca(int valor);

    void setVisible(bool visible) override;

private:
    friend class AfastaEsperas;
    int m_afastada = 0;
    bool m_volta = false;   // to be shown again once nothing holds it aside
};

// While alive, every wait box that exists now stays out of sight. The
// message boxes (Dialogs) take one before choosing their parent window; any
// other modal window shown while a wait box exists takes one by itself.
class AfastaEsperas
{
public:
    AfastaEsperas();
    ~AfastaEsperas();
    AfastaEsperas(const AfastaEsperas &) = delete;
    AfastaEsperas &operator=(const AfastaEsperas &) = delete;

private:
    QList<QPointer<CaixaEspera>> m_caixas;
};

// The window a person watches while a long read or print runs: the steps
// done on a bar and "Cancelar". It appears only when the work lasts
// (`atrasoMs`); until then nothing is painted. The work calls passo() between
// two of its steps and stops when it answers false.
class JanelaProgresso
{
public:
    JanelaProgresso(QWidget *parent, const QString &texto, int atrasoMs = 500);
    ~JanelaProgresso();

    // `feitos` of `total` steps done; false once "Cancelar" was pressed.
    bool passo(int feitos, int total);
    // What the box says, when the work moves to another phase.
    void texto(const QString &texto);
    bool cancelada() const;

private:
    std::unique_ptr<CaixaEspera> m_dialogo;
    QElapsedTimer m_pintura;
};
