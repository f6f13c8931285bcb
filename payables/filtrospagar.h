#pragma once
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The supplier and branch filters of the payable reports: a ticked supplier
// box asks for a registered supplier's code (its name shown on leaving the
// code), a ticked branch box for one of the companies.
class FiltrosPagar : public QObject
{
    Q_OBJECT
public:
    // `rotuloFornecedor`: the supplier box's caption. `buscar` runs the
    // screen's search when a box is ticked or a branch chosen.
    FiltrosPagar(QWidget *tela, const QString &rotuloFornecedor, std::function<void()> buscar);

    QCheckBox *chkFornecedor = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QLabel *lblFornecedor = nullptr;
    QCheckBox *chkFilial = nullptr;
    QComboBox *cmbFilial = nullptr;

    // Lays the filters on a line of the tool bar.
    void adiciona(QHBoxLayout *linha) const;

    struct Condicao
    {
        QString sql;           // " AND cp.codfilial = ? AND cp.codfornec = ?" as ticked
        QVariantList valores;
    };
    // The filters' condition on contaspagar (alias cp); a ticked supplier box
    // without a registered supplier is refused with its message.
    std::optional<Condicao> le() const;
    // The chosen branch's name, "TODAS" without the branch filter.
    QString filial() const;

private:
    void mostraFornecedor();
    std::function<void()> m_buscar;
};
