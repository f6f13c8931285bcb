/*
 * Builds a small greeting dialog from one employee row: the name is picked first, then the labels
 * go into Panel2 and the OK button into Panel1. Everything happens in the constructor, and OK ends
 * the dialog as accepted.
 */
#include "tfrmaniversario.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAniversario::TfrmAniversario(const QSqlRecord &funcionario, QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAniversario"));
    setWindowTitle(QString());
    resize(420, 260);
    // A nickname of blanks counts as missing: "  " trims to empty, so the full name is shown
    // instead. A null column also reads as an empty string and takes the same path.
    QString nome = funcionario.value(QStringLiteral("apelido")).toString();
    if (nome.trimmed().isEmpty())
        nome = funcionario.value(QStringLiteral("nome")).toString();

    auto mk = [this](const char *name, const QString &text, int pt) {
        auto *l = new QLabel(text, Panel2);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setPointSize(pt);
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    const QString parabens = QStringLiteral("Parabéns pelo seu aniversário!!!");
    Label1 = mk("Label1", parabens, 12);
    Label3 = mk("Label3", nome, 14);
    Label2 = mk("Label2", parabens, 12);
    Label4 = mk("Label4", nome, 14);
    // Label2 and Label4 repeat the texts as the shadow of the first pair;
    // without the overlap they stay hidden.
    Label4->setVisible(false);

    // A hidden widget takes no room in a box layout, so the two repeated labels can be added
    // without leaving a gap.
    auto *lay = new QVBoxLayout(Panel2);
    lay->addWidget(Label1);
    lay->addWidget(Label3);
    lay->addWidget(Label2);
    Label2->setVisible(false);
    lay->addWidget(Label4);

    auto *ok = new QPushButton(QStringLiteral("OK"), Panel1);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch();
    top->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
