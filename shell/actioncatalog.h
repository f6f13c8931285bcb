#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <functional>

class QAction;
class QMenuBar;
class QWidget;
class QBoxLayout;
class QToolButton;

// One action of the main window: it opens one screen and is enabled only
// while the logged-in profile holds exactly "S" in its right column.
struct ActionDef
{
    QString name;          // "CadCliente"
    QString category;      // "Cadastros", "Operações", "Relatorios", "Analises", "Integracoes"
    QString caption;       // "Clientes"
    QString screen;        // "TfrmCadastroClientes" (the first of two for the one that chooses)
    int subsystem = 0;
    QString rightColumn;   // empty: no right, always enabled
};

// The main window's action list, menu, tool bar, rights and hot keys.
class ActionCatalog : public QObject
{
    Q_OBJECT
public:
    // Creates one QAction per catalogue entry, owned by `mainWindow`, whose
    // screens open with `mainWindow` as owner.
    explicit ActionCatalog(QWidget *mainWindow);

    static const QList<ActionDef> &definitions();
    // The catalogue of the main window that owns `screen` (through its owner
    // chain), or nullptr for a screen opened outside a main window. A screen
    // offers the main window's own actions through it: same captions,
    // handlers, refusals and rights.
    static ActionCatalog *of(const QWidget *screen);
    static const ActionDef *definition(const QString &name);

    QAction *action(const QString &name) const;
    QList<QAction *> actions() const;

    // The current parameter row (cadparametos of the chosen company), read
    // by the refusals and the choice of screen.
    void setParametrosProvider(std::function<QSqlRecord()> provider);

    // Sets every action's enabled state from the login row: exactly "S" in
    // its right column. An empty record (nobody logged in) disables every
    // action that has a right.
    void updateRights(const QSqlRecord &loginRow);
    // Every action disabled, also those without a right (after a log-off,
    // until the next login's updateRights).
    void disableAll();

    // Fills the main menu. `logoff` and `sair` are the "Logoff:" and "Sai&r"
    // entries of "Cadastros"; returns the log-off menu action (its caption
    // changes with the user).
    QAction *buildMenu(QMenuBar *menuBar, std::function<void()> logoff, std::function<void()> sair);

    // Adds the six tool-bar buttons bound to actions to `layout`.
    QList<QToolButton *> buildToolBar(QWidget *panel, QBoxLayout *layout);

    // Runs an action as its menu entry does: refusals, choice of screen,
    // then the screen opens modally with the main window as owner.
    void execute(const QString &name);

    // Opens a plain menu entry's screen (no right).
    void openPlain(const QString &screenClass);

    // Hot keys of the main window (F7, F5, F2, F3, F9). True when handled.
    bool handleHotKey(int key);

private:
    QWidget *m_main;
    QHash<QString, QAction *> m_actions;
    std::function<QSqlRecord()> m_parametros;
};
