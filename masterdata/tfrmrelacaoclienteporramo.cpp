/*
 * Lists customers joined to their branch of activity, narrowed by branch and by the start of the
 * name, and prints the list on text pages. When the user changes the check box, the branch or the
 * name, AtualizaLista rebuilds the query from these controls and refills the grid. Imprime writes
 * out the records the grid holds at that moment and takes only the branch in the heading from the
 * controls. The current print line is kept in LinhaAtual, which is shared state outside the class.
 */
#include "tfrmrelacaoclienteporramo.h"

#include "platform/larguracaixa.h"
#include "platform/like.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/session.h"
#include "platform/textointeiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The branch box reads the branches again each time it is opened: one added
// on another workstation is offered at once.
class ComboRamo : public QComboBox
{
public:
    ComboRamo(QWidget *parent, std::function<void()> recarrega) : QComboBox(parent), m_recarrega(std::move(recarrega))
    {
    }
    void showPopup() override
    {
        m_recarrega();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_recarrega;
};

const QString kTitulo = QStringLiteral("Relação de Clientes por Ramo de Atividade");

} // namespace

TfrmRelacaoClientePorRamo::TfrmRelacaoClientePorRamo(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmRelacaoClientePorRamo"));
    setWindowTitle(kTitulo);
    resize(900, 520);

    chkFiltrarRamo = new QCheckBox(QStringLiteral("Filtrar por Ramo"), Panel1);
    chkFiltrarRamo->setObjectName(QStringLiteral("chkFiltrarRamo"));
    // The lambda uses cbxRamo, which is assigned only after this object is built; that works
    // because it runs no earlier than the first popup.
    cbxRamo = new ComboRamo(Panel1, [this] { CarregaRamos(); });
    cbxRamo->setObjectName(QStringLiteral("cbxRamo"));
    cbxRamo->setMinimumWidth(180);
    lblNome = new QLabel(QStringLiteral("Digite o Nome do Cliente:"), Panel1);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    edtNome = new QLineEdit(Panel1);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    // A search shows about 20 characters of what is typed, at any font.
    DimensionaCaixaTexto(edtNome);
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));

    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(chkFiltrarRamo);
    top->addWidget(cbxRamo);
    top->addSpacing(12);
    top->addWidget(lblNome);
    top->addWidget(edtNome, 1);
    top->addWidget(btnImprimir);
    top->addWidget(btnSair);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("Ramo"), QStringLiteral("Ramo")},
                         {QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                         {QStringLiteral("endereco"), QStringLiteral("Endereço")},
                         {QStringLiteral("numero"), QStringLiteral("Nº")},
                         {QStringLiteral("bairro"), QStringLiteral("Bairro")},
                         {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                         {QStringLiteral("uf"), QStringLiteral("UF")},
                         {QStringLiteral("cep"), QStringLiteral("CEP")},
                         {QStringLiteral("tel1"), QStringLiteral("Tel1")},
                         {QStringLiteral("tel2"), QStringLiteral("Tel2")},
                         {QStringLiteral("tel3"), QStringLiteral("Tel3")}});
    lblQuantidade = new QLabel(Panel2);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(DBGrid1, 1);
    body->addWidget(lblQuantidade);

    connect(chkFiltrarRamo, &QCheckBox::toggled, this, [this] { AtualizaLista(); });
    // activated comes only from a choice by the user, so the index changes made in CarregaRamos
    // don't rerun the list.
    connect(cbxRamo, &QComboBox::activated, this, [this] { AtualizaLista(); });
    connect(edtNome, &QLineEdit::textChanged, this, [this] { AtualizaLista(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);

    CarregaRamos();
    cbxRamo->setCurrentIndex(-1);
    AtualizaLista();
}

void TfrmRelacaoClientePorRamo::CarregaRamos()
{
    // Read before clear, which drops the items together with their codes.
    const QVariant atual = cbxRamo->currentData();
    QSignalBlocker bloqueio(cbxRamo);
    cbxRamo->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT CodRamo, Ramo FROM cadramosativ ORDER BY Ramo")))
        cbxRamo->addItem(r.value(1).toString(), r.value(0));
    // A QComboBox that was empty selects the first item it gets, so the index is set again here.
    // findData gives -1 for a branch that is no longer in the table; the box then stands blank and
    // filtraRamo turns false.
    cbxRamo->setCurrentIndex(atual.isValid() ? cbxRamo->findData(atual) : -1);
}

// A ticked box without a chosen branch doesn't filter, as currentData is invalid at index -1. The
// query and the heading of the print both ask here, so they follow the same rule.
bool TfrmRelacaoClientePorRamo::filtraRamo() const
{
    return chkFiltrarRamo->isChecked() && cbxRamo->currentData().isValid();
}

void TfrmRelacaoClientePorRamo::AtualizaLista()
{
    // The join leaves out customers whose CodRamo is null or not found in cadramosativ.
    QString sql = QStringLiteral("SELECT cadcliente.*, cadramosativ.Ramo FROM cadcliente, cadramosativ "
                                 "WHERE cadcliente.CodRamo = cadramosativ.CodRamo");
    QVariantList valores;
    // Each condition adds its value together with its question mark, since the values are bound by
    // position: with branch 3 and a name typed, 3 comes first and the name pattern second.
    if (filtraRamo()) {
        sql += QStringLiteral(" AND cadcliente.CodRamo = ?");
        valores << cbxRamo->currentData();
    }
    if (!edtNome->text().isEmpty()) {
        sql += QStringLiteral(" AND cadcliente.cliente LIKE ?") + QLatin1String(kLikeEscape);
        valores << PadraoPrefixo(edtNome->text());
    }
    // Within a branch by name, so that lists and prints come out the same every time.
    sql += QStringLiteral(" ORDER BY cadramosativ.Ramo, cadcliente.cliente, cadcliente.codcli");
    DBGrid1->carregaOuAvisa(sql, valores);
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
}

void TfrmRelacaoClientePorRamo::Imprime(TextPrinter &tp)
{
    const QString ramo = filtraRamo() ? cbxRamo->currentText() : QStringLiteral("TODOS");
    // Taken once, so that every page carries the same time.
    const QString impressoEm = Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const TextStyle p17{.pitch = 17};

    tp.setTitle(kTitulo);
    tp.setPageSize(66, 96);
    tp.setDefaultPitch(12);
    tp.setSemAcento(true);
    tp.setPreview(true);
    // ramo and impressoEm are copied because the callback is kept in tp, which outlives this
    // method: btnImprimirClick still calls fechar afterwards.
    tp.setPageStart([&tp, ramo, impressoEm](int pagina) {
        tp.impc(1, 48, kTitulo, {.expanded = true});
        tp.impc(2, 48, QStringLiteral("Ramo: ") + ramo, {.pitch = 12, .bold = true});
        tp.impd(2, 90, QStringLiteral(" Página: ") + QString::number(pagina) + QStringLiteral(" de ")
                           + QStringLiteral("&pages&"),
                {.pitch = 20});
        tp.impd(3, 90, QStringLiteral(" Impresso em : ") + impressoEm, {.pitch = 20});
        tp.impd(4, 90, QStringLiteral(" Impresso por: ") + Session::NomeUsuario, {.pitch = 20});
        tp.imp(5, 1, LinhaTracejada);
    });
    auto proximaLinha = [&tp] {
        if (++LinhaAtual > 63) {
            tp.novapagina();
            LinhaAtual = 6;
        }
    };

    tp.abrir();
    // LinhaAtual isn't local and may still hold the last line of an earlier print.
    LinhaAtual = 6;
    const QList<QSqlRecord> &registros = DBGrid1->modelo()->registros();
    for (const QSqlRecord &r : registros) {
        auto v = [&r](const char *campo) { return r.value(QLatin1String(campo)).toString(); };
        tp.impf(LinhaAtual, 1, QStringLiteral("Cliente.: ") + CortaEmColunas(v("cliente"), 50), p17);
        // The right half has the 37 columns from 60: a longer text there (a
        // 50-character trade name, three telephones) narrows to 20 cpi,
        // where every text these columns can hold fits.
        const auto direita = [&tp](const QString &texto) {
            // At 12 cpi these 37 columns are as wide as about 52 characters at 17 cpi or 61 at 20.
            // A 50-character trade name with its 10-character label makes 60 and so needs the
            // narrower pitch.
            tp.impf(LinhaAtual, 60, texto, {.pitch = PassoQueCabe(texto, 37, 17)});
        };
        direita(QStringLiteral("Fantasia: ") + v("fantasia"));
        proximaLinha();
        tp.impf(LinhaAtual, 1, QStringLiteral("Endereço: ") + v("endereco") + QStringLiteral(", ") + v("numero"), p17);
        direita(QStringLiteral("Bairro..: ") + v("bairro"));
        proximaLinha();
        tp.impf(LinhaAtual, 1, QStringLiteral("Cidade..: ") + v("cidade") + QStringLiteral(" - ") + v("uf"), p17);
        direita(QStringLiteral("Tel.....: ") + v("tel1") + QLatin1Char('/') + v("tel2") + QLatin1Char('/') + v("tel3"));
        proximaLinha();
        tp.impf(LinhaAtual, 1, LinhaTracejada, p17);
        proximaLinha();
    }
    proximaLinha();
    tp.impf(LinhaAtual, 1, QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), registros.size()),
            {.pitch = 12});
}

void TfrmRelacaoClientePorRamo::btnImprimirClick()
{
    TextPrinter tp;
    // Imprime opens the printer it is given but leaves closing it to the caller.
    Imprime(tp);
    tp.fechar();
}
