#pragma once
#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "tfrmmodelo.h"
#include <functional>
#include <optional>

class ActionCatalog;
class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;
class QChartView;
class QBarSet;

// One row of the birthday panel.
struct Aniversariante
{
    QString data;      // "dd/mm/yyyy": day and month of birth, year of this birthday
    QString cliente;
    QString tel1, tel2, tel3;
    QDate dia;         // invalid for 29/02 in a year without it
};

// The customers whose birthday is yesterday, today or tomorrow (also when the
// three days straddle the year end), ordered by their "dd/mm/yyyy" text.
QList<Aniversariante> ListaAniversariantes(const QDate &hoje);

// The management accounts marked as a fixed monthly expense that have no
// payable due in the month of `hoje`: "code - description", by description.
QStringList ContasFixasSemTitulo(const QDate &hoje);

// "01.00.03.27": the program's version, two digits a part.
QString VersaoDoExecutavel();

// The main window: it owns the one connection, shows the clock, the caption,
// the birthday panel and the login, and hosts the action catalogue.
class TfrmPincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmPincipal(QWidget *parent = nullptr);
    ~TfrmPincipal() override;

    // How the program ends (closing the window, cancelling the login, a
    // refused user). Tests replace it; the default quits the event loop.
    static inline std::function<void()> EncerraAplicacao;

    // True once the program was told to end (e.g. no configuration file).
    bool encerrado() const { return m_encerrado; }
    void Encerra();

    ActionCatalog *catalogo() const { return m_catalogo; }

    // The datasets the session reads.
    QSqlRecord QueryLogin() const { return m_loginRow; }
    QSqlRecord qryParametros();      // reopened: the current parameter row
    QSqlRecord qryEmpresa() const { return m_empresa; }
    QSqlRecord qryCaixa() const { return m_caixa; }

    // Called by the login.
    void DefineLogin(const QSqlRecord &loginRow);
    void RestringeEmpresa(const QString &codEmpresa);
    void AbreCaixa(const QString &codCaixa);
    void MostraMeta(const QString &vendedor, double meta, double venda);
    void EscondeMeta();
    void GeraEstoqueDiario();

    // Handlers.
    void FormShow();
    void FormActivate();
    void Timer1Timer();
    void btnSairClick();
    void Sair1Click();
    void Logoff1Click();
    void MostraLogin();
    // After the first login of the run: the fixed accounts with no payable
    // due this month, so the month's fixed expenses are not forgotten.
    void LembraContasFixas();
    // Log-off: the greeting, the log-off captions, the user in the status
    // bar, the goal chart and the backup warning leave the screen.
    void LimpaUsuarioDaTela();

    QString ArquivoConfiguracao;

    QFrame *Panel6 = nullptr;
    QFrame *Panel1 = nullptr;
    QWidget *Image1 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Panel5 = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QChartView *chtMeta = nullptr;
    QBarSet *Meta = nullptr;
    QBarSet *Venda = nullptr;
    QPushButton *btnLogoff = nullptr;
    QPushButton *btnSair = nullptr;
    QAction *Logoff1 = nullptr;
    QList<QLabel *> pstatus;      // 14 panels
    QList<QLabel *> StatusBar1;   // 6 panels
    QTimer *Timer1 = nullptr;
    QList<Aniversariante> aniversariantes;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void montaTela();
    void pintaAniversariantes();

    ActionCatalog *m_catalogo = nullptr;
    QSqlRecord m_loginRow, m_empresa, m_caixa, m_parametros;
    std::optional<QString> m_codEmpresa;
    bool m_encerrado = false;
    bool m_conectado = false;
    bool m_ativado = false;
    bool m_lembrouContasFixas = false;   // the reminder is shown once a run
    bool m_fechando = false;
    TeclaUnica m_tecla;
};
