/*
 * Keeps a service invoice on one screen: its header, its lines with a complement text each, and
 * its printing. The note exists in the database from the moment Novo inserts its header, so
 * m_numtranssaida is the key that the later reads and writes share. Changes to an existing note
 * run inside AlteraNota; when it returns false, the handlers stop before the steps that follow a
 * success. The mode in m_modo, together with that key, decides through Botoes which buttons and
 * fields respond. After a change the grid and total are read back from the database, not patched
 * in memory.
 */
#include "tfrmgeradornfservico.h"

#include "chavenfe.h"
#include "imprimenota.h"
#include "notaalteravel.h"
#include "notapedido.h"
#include "regrasnf.h"
#include "totaisnota.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The line's quantity x price is typed in "Vl. Unit.:": a note's products
// past what a money column keeps are refused naming it.
const CaixasDaNota kCaixasServico = {{kCaixaDosItens, QStringLiteral("Vl. Unit.")}};
} // namespace

// Builds the widgets and wires them in code, then calls Botoes last, once every control it enables
// or disables exists. The leave-field handlers are installed here too, so a code is looked up when
// the user moves on, not at each key typed.
TfrmGeradorNFServico::TfrmGeradorNFServico(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmGeradorNFServico"));
    setWindowTitle(QStringLiteral("Gerador de Nota de Serviço"));
    resize(900, 620);

    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnExcluir = CriaBotao(Panel1, "btnExcluir", QStringLiteral("Excluir"));
    btnLocalizar = CriaBotao(Panel1, "btnLocalizar", QStringLiteral("Localizar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnSalvar, btnAlterar, btnCancelar, btnExcluir, btnLocalizar, btnImprimir, btnSair})
        barra->addWidget(b);
    barra->addStretch(1);

    auto *cab = new QGroupBox(QStringLiteral("Nota de Serviço"), Panel2);
    auto *g = new QGridLayout(cab);
    // Zero stands for "no customer": edtCodCliExit puts it back when the field is emptied,
    // btnInserirClick refuses it, and LeCabecalho stores it as NULL.
    edtCodCli = CampoTexto(cab, "edtCodCli", QStringLiteral("0"));
    InstalaFiltroNumero(edtCodCli);
    NomeiaCampoNumero(edtCodCli, QStringLiteral("Cliente:"));
    edtEmissao = CriaEditData(cab, "edtEmissao");
    edtHora = CampoTexto(cab, "edtHora");
    // The mask lets digits be left out, so a half-typed hour can reach LeCabecalho. There it fails
    // the HH:mm:ss parse and is stored as NULL.
    edtHora->setInputMask(QStringLiteral("00:00:00;_"));
    edtnota = CampoTexto(cab, "edtnota", QStringLiteral("0"));
    InstalaFiltroNumero(edtnota);
    NomeiaCampoNumero(edtnota, QStringLiteral("Nº Nota:"));
    lblCliente = new QLabel(cab);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblTransacao = new QLabel(cab);
    lblTransacao->setObjectName(QStringLiteral("lblTransacao"));
    g->addWidget(new QLabel(QStringLiteral("Cliente:"), cab), 0, 0);
    g->addWidget(edtCodCli, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Emissão:"), cab), 0, 2);
    g->addWidget(edtEmissao, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Hora:"), cab), 0, 4);
    g->addWidget(edtHora, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Nº Nota:"), cab), 0, 6);
    g->addWidget(edtnota, 0, 7);
    g->addWidget(lblCliente, 1, 0, 1, 6);
    g->addWidget(lblTransacao, 1, 6, 1, 2);

    auto *linha = new QGroupBox(QStringLiteral("Serviço"), Panel2);
    auto *gl = new QGridLayout(linha);
    edtCodProd = CampoTexto(linha, "edtCodProd", QStringLiteral("0"));
    InstalaFiltroNumero(edtCodProd);
    NomeiaCampoNumero(edtCodProd, QStringLiteral("Serviço:"));
    edtQt = CampoTexto(linha, "edtQt", QStringLiteral("1"));
    edtValor = CampoTexto(linha, "edtValor", QStringLiteral("0"));
    DeclaraCampoNumero(edtQt, RegraNumero::quantidade(), QStringLiteral("Quant.:"));
    InstalaFiltroQuantidade(edtQt);
    DeclaraCampoNumero(edtValor, RegraNumero::dinheiro(), QStringLiteral("Vl. Unit.:"));
    InstalaFiltroDecimal(edtValor);
    lblServico = new QLabel(linha);
    lblServico->setObjectName(QStringLiteral("lblServico"));
    btnInserir = CriaBotao(linha, "btnInserir", QStringLiteral("Inserir"));
    gl->addWidget(new QLabel(QStringLiteral("Serviço:"), linha), 0, 0);
    gl->addWidget(edtCodProd, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("Quant.:"), linha), 0, 2);
    gl->addWidget(edtQt, 0, 3);
    gl->addWidget(new QLabel(QStringLiteral("Vl. Unit.:"), linha), 0, 4);
    gl->addWidget(edtValor, 0, 5);
    gl->addWidget(btnInserir, 0, 6);
    gl->addWidget(lblServico, 1, 0, 1, 7);

    grdItens = new GradeLista(Panel2);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // The first text of each column must match a field name or alias in the SELECT of
    // CarregaItens. That query also returns numsaidas and Complemento, which are not shown but are
    // read from the current record by the menu actions.
    grdItens->setColunas({{QStringLiteral("und"), QStringLiteral("Unid.")},
                          {QStringLiteral("qtsaida"), QStringLiteral("Quant."), QStringLiteral("##,##0.000")},
                          {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                          {QStringLiteral("prvenda"), QStringLiteral("Vl. Unit."), QStringLiteral("##,##0.00")},
                          {QStringLiteral("vltotalnf"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    PopupMenu1 = new QMenu(grdItens);
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    InformarComplemento1 = PopupMenu1->addAction(QStringLiteral("Informar Complemento"));
    InformarComplemento1->setObjectName(QStringLiteral("InformarComplemento1"));
    ObsAleatoria1 = PopupMenu1->addAction(QStringLiteral("Observação Aleatória"));
    ObsAleatoria1->setObjectName(QStringLiteral("ObsAleatoria1"));
    // Qt emits customContextMenuRequested only under this policy. The point arrives in viewport
    // coordinates, so it is mapped from the viewport and not from the grid, which would shift the
    // menu by the header and frame.
    grdItens->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdItens, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(grdItens->viewport()->mapToGlobal(p)); });
    lblTotal = new QLabel(Panel2);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    pnlComplemento = new QGroupBox(QStringLiteral("Informe um Complemento"), Panel2);
    pnlComplemento->setObjectName(QStringLiteral("pnlComplemento"));
    auto *hc = new QHBoxLayout(pnlComplemento);
    Complemento = CampoTexto(pnlComplemento, "Complemento");
    Complemento->setMaxLength(80);
    btnFecharComplemento = CriaBotao(pnlComplemento, "btnFecharComplemento", QStringLiteral("&X Fechar"));
    hc->addWidget(Complemento, 1);
    hc->addWidget(btnFecharComplemento);
    pnlComplemento->hide();
    pnlObservacoes = new QGroupBox(QStringLiteral("Observações"), Panel2);
    pnlObservacoes->setObjectName(QStringLiteral("pnlObservacoes"));
    auto *vo = new QVBoxLayout(pnlObservacoes);
    // The names run from Obs1 to Obs5 while the array runs from 0 to 4. btnImprimirClick reads the
    // fields in this same order.
    for (int o = 0; o < 5; ++o) {
        Obs[o] = CampoTexto(pnlObservacoes, "");
        Obs[o]->setObjectName(QStringLiteral("Obs%1").arg(o + 1));
        vo->addWidget(Obs[o]);
    }
    auto *fecharObs = CriaBotao(pnlObservacoes, "btnFecharObs", QStringLiteral("Fechar"));
    vo->addWidget(fecharObs);
    pnlObservacoes->hide();

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(cab);
    corpo->addWidget(linha);
    corpo->addWidget(grdItens, 1);
    corpo->addWidget(lblTotal);
    corpo->addWidget(pnlComplemento);
    corpo->addWidget(pnlObservacoes);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItem1Click(); });
    connect(InformarComplemento1, &QAction::triggered, this, [this] { InformarComplemento1Click(); });
    connect(ObsAleatoria1, &QAction::triggered, pnlObservacoes, &QWidget::show);
    connect(fecharObs, &QPushButton::clicked, pnlObservacoes, &QWidget::hide);
    connect(btnFecharComplemento, &QPushButton::clicked, this, [this] { btnFecharComplementoClick(); });
    AoSairDoCampo(edtCodCli, [this](QWidget *) { edtCodCliExit(); });
    AoSairDoCampo(edtCodProd, [this](QWidget *) { edtCodProdExit(); });
    // A quantity that reads as zero becomes 1. Text that cannot be read is left as typed, so that
    // btnInserirClick can refuse it with the reader's own message.
    AoSairDoCampo(edtQt, [this](QWidget *) {
        if (const LeituraNumero l = LeCampo(edtQt); l.ok && l.unidades == 0)
            edtQt->setText(QStringLiteral("1"));
    });
    // An emptied price goes back to the registered price that edtCodProdExit kept in m_punit. A
    // typed zero is not empty and stays.
    AoSairDoCampo(edtValor, [this](QWidget *) {
        if (edtValor->text().trimmed().isEmpty())
            edtValor->setText(FormatarValor(m_punit));
    });
    Botoes();
}

// Sets the buttons and fields from m_modo and m_numtranssaida. It does not watch them, so it must
// be called after either changes. With nothing open, Novo, Localizar and Sair respond; in Novo or
// Edicao these three are off and Salvar, Cancelar and the fields are on, so the user leaves typing
// through one of those two buttons.
void TfrmGeradorNFServico::Botoes()
{
    const bool digitando = m_modo == Modo::Novo || m_modo == Modo::Edicao;
    btnNovo->setEnabled(!digitando);
    btnLocalizar->setEnabled(!digitando);
    btnSair->setEnabled(!digitando);
    btnAlterar->setEnabled(m_modo == Modo::Localizada);
    btnExcluir->setEnabled(m_modo == Modo::Localizada);
    // Printing depends on there being a note, not on the mode, so it is also available while a
    // note is being typed.
    btnImprimir->setEnabled(m_numtranssaida != 0);
    btnSalvar->setEnabled(digitando);
    btnCancelar->setEnabled(digitando);
    // The list type is spelled out because line edits and a button have no common type that the
    // compiler would deduce by itself.
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodCli, edtEmissao, edtHora, edtnota, edtCodProd, edtQt,
                                                       edtValor, btnInserir})
        w->setEnabled(digitando);
}

// Looks up the typed customer and returns whether it exists, without asking or warning; that is
// left to the callers. The label joins the non-blank columns in SELECT order: a customer with just
// the name "Ana" and the city "Recife" shows "Ana - Recife". When there is no such customer the
// label is cleared, so it cannot keep naming the previous one.
bool TfrmGeradorNFServico::MostraCliente()
{
    const auto r = Db::first(QStringLiteral("SELECT cliente, endereco, bairro, cidade, cnpj, cpf FROM cadcliente"
                                            " WHERE codcli = ?"),
                             {edtCodCli->text().trimmed().toLongLong()});
    if (!r) {
        lblCliente->clear();
        return false;
    }
    QStringList partes;
    for (int i = 0; i < r->count(); ++i)
        if (!r->value(i).toString().trimmed().isEmpty())
            partes << r->value(i).toString().trimmed();
    lblCliente->setText(partes.join(QStringLiteral(" - ")));
    return true;
}

// An emptied field becomes 0 and is looked up like any other code. If the search is declined, the
// unknown code stays in the field; btnInserirClick therefore checks the customer again.
void TfrmGeradorNFServico::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(QStringLiteral("0"));
    if (!MostraCliente() && Dialogs::question(QStringLiteral("Não foi encontrado esse cliente. Deseja procurá-lo em uma lista?")))
        ScreenRegistry::open(QStringLiteral("TfrmProcCli"), this);
}

// Goes through the same exit step as a typed code, so the label and the existence check follow a
// chosen customer too.
void TfrmGeradorNFServico::ClienteEscolhido(int codcli)
{
    edtCodCli->setText(QString::number(codcli));
    edtCodCliExit();
}

// Accepts just products with revenda = 'N'. A hit fills in the description and unit, and resets
// the quantity to 1 and the price to the registered one, so passing through this field again
// replaces figures typed after it.
void TfrmGeradorNFServico::edtCodProdExit()
{
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    const auto r = Db::first(QStringLiteral("SELECT descricao, punit, und FROM cadprod WHERE revenda = 'N' AND codprod = ?"),
                             {edtCodProd->text().trimmed().toLongLong()});
    if (r) {
        lblServico->setText(r->value(0).toString());
        // Kept apart from the field so that the price can be restored when the user empties it.
        m_punit = r->value(1).toDouble();
        m_und = r->value(2).toString();
        edtQt->setText(QStringLiteral("1"));
        edtValor->setText(FormatarValor(m_punit));
        return;
    }
    lblServico->clear();
    if (Dialogs::question(QStringLiteral("Não foi encontrado esse serviço. Deseja procurá-lo em uma lista?")))
        ScreenRegistry::open(QStringLiteral("TfrmProcServico"), this);
}

// Runs the exit step by hand, since setting the text from code does not make the field lose focus,
// and the price and description would otherwise stay those of the earlier service.
void TfrmGeradorNFServico::ServicoEscolhido(qint64 codprod)
{
    edtCodProd->setText(QString::number(codprod));
    edtCodProdExit();
}

// Fills the header fields from the stored row. A NULL customer shows as 0, and a NULL date or hour
// as empty text. It calls MostraCliente and not edtCodCliExit, so loading a note without a
// customer does not raise the search question.
void TfrmGeradorNFServico::CarregaCabecalho()
{
    const auto r = Db::first(QStringLiteral("SELECT codcli, dtemissao, hremissao, numnota FROM nfsaidas"
                                            " WHERE numtranssaida = ?"),
                             {m_numtranssaida});
    if (!r)
        return;
    edtCodCli->setText(QString::number(r->value(0).toLongLong()));
    edtEmissao->setText(r->value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtHora->setText(r->value(2).toTime().toString(QStringLiteral("HH:mm:ss")));
    edtnota->setText(QString::number(r->value(3).toLongLong()));
    lblTransacao->setText(QStringLiteral("Transação: ") + QString::number(m_numtranssaida));
    MostraCliente();
}

// Reloads the grid and the total label, and returns the total in reais. The join with
// cadcomplementoitens is an inner one: a line without a complement row would not be listed, which
// is why btnInserirClick creates that row even with no text. IFNULL is needed because CONCAT gives
// NULL when one part is NULL, and the description would vanish.
double TfrmGeradorNFServico::CarregaItens()
{
    grdItens->carregaOuAvisa(
        QStringLiteral("SELECT i.numsaidas, p.codprod, CONCAT(p.descricao, ' ', IFNULL(c.Complemento, ' ')) AS Descricao,"
                       " i.numnota, i.qtsaida, i.und, i.vltotalnf, i.prvenda, c.Complemento"
                       " FROM nfsaidasitens i JOIN cadprod p ON p.codprod = i.codprod"
                       " JOIN cadcomplementoitens c ON c.NumSaidas = i.numsaidas"
                       " WHERE i.numtranssaida = ? ORDER BY i.numsaidas"),
        {m_numtranssaida});
    // The lines' products as the note stores, prints and files them.
    const qint64 total = TotaisDaNota(m_numtranssaida).vProd;
    lblTotal->setText(QStringLiteral("Total: ") + FormatarCentavos(total));
    // The total is held in whole cents: 12345 is returned as 123.45.
    return double(total) / 100.0;
}

// Turns the typed header into the values of the UPDATE in GravaCabecalho. A date that is filled in
// but invalid is refused with a warning and yields nullopt; an empty date, or an hour that does
// not parse, becomes NULL. Callers read it before AlteraNota, so a bad date stops the action
// before anything is written.
std::optional<QVariantList> TfrmGeradorNFServico::LeCabecalho()
{
    const DataDigitada data = LeData(edtEmissao);
    const QTime hora = QTime::fromString(edtHora->text(), QStringLiteral("HH:mm:ss"));
    if ((!data.vazia && !data.data.isValid())) {
        Dialogs::warning(QStringLiteral("A data de emissão não é uma data válida."));
        return std::nullopt;
    }
    const qint64 codcli = edtCodCli->text().trimmed().toLongLong();
    // The order must match the placeholders in GravaCabecalho: customer, date, hour, number, and
    // last the key for the WHERE. The empty variants carry a type, so each NULL is bound with the
    // type of its column.
    return QVariantList{codcli == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(codcli),
                        data.vazia ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(data.data),
                        hora.isValid() ? QVariant(hora) : QVariant(QMetaType(QMetaType::QTime)),
                        edtnota->text().trimmed().toLongLong(), m_numtranssaida};
}

// Both callers run this inside the function they hand to AlteraNota, so that the header and what
// depends on it change together. A new caller should do the same.
void TfrmGeradorNFServico::GravaCabecalho(const QVariantList &valores)
{
    Db::exec(QStringLiteral("UPDATE nfsaidas SET codcli = ?, dtemissao = ?, hremissao = ?, numnota = ?"
                            " WHERE numtranssaida = ?"),
             valores);
    // Its lines' copies of the number, and an NF-e key, follow it.
    CabecalhoDaNotaAlterado(m_numtranssaida);
}

// Inserts the header right away, because the lines need a numtranssaida to point to before the
// user saves. The date comes from the database and the hour from Clock; CarregaCabecalho then
// reads the row back, so the fields show what was really stored. The price of this is that
// btnCancelarClick must delete the row.
void TfrmGeradorNFServico::btnNovoClick()
{
    const QSqlQuery q = Db::exec(QStringLiteral("INSERT INTO nfsaidas (EntSai, tipo, codcli, dtemissao, hremissao, codusur,"
                                                " usuario) VALUES ('SAIDA', 'S', NULL, CURRENT_DATE, ?, ?, ?)"),
                                 {Clock::time().toString(QStringLiteral("HH:mm:ss")), Session::CodUsuario.toInt(),
                                  Session::NomeUsuario});
    // Must be set before the loads and Botoes below, which all work from this key.
    m_numtranssaida = q.lastInsertId().toLongLong();
    m_modo = Modo::Novo;
    CarregaCabecalho();
    CarregaItens();
    Botoes();
    edtCodCli->setFocus();
}

// Adds the typed service as a line. The checks run from customer to number, service, figures and
// date, and the first failure warns and returns with nothing written. The header is saved along
// with the line, so a note that has lines also has the customer and number they were typed under.
void TfrmGeradorNFServico::btnInserirClick()
{
    // The customer is queried again because the field may still hold a code that was not found
    // when the user left it.
    if (edtCodCli->text().trimmed().toLongLong() == 0 || !MostraCliente()) {
        Dialogs::warning(QStringLiteral("Por favor, informe o cliente"));
        return;
    }
    if (edtnota->text().trimmed().toLongLong() == 0) {
        Dialogs::warning(QStringLiteral("Por favor, informe um número para a nota fiscal."));
        return;
    }
    // The unit stored with the line comes from this fresh read, not from the one made when the
    // field was left.
    const auto servico = Db::first(QStringLiteral("SELECT und FROM cadprod WHERE revenda = 'N' AND codprod = ?"),
                                   {edtCodProd->text().trimmed().toLongLong()});
    if (!servico) {
        Dialogs::warning(QStringLiteral("Por favor, informe um serviço cadastrado."));
        return;
    }
    const LeituraNumero lidoQt = LeCampo(edtQt);
    const LeituraNumero lidoValor = LeCampo(edtValor);
    // Quantity is examined before price, so when both are unreadable the message is about the
    // quantity.
    for (const LeituraNumero *l : {&lidoQt, &lidoValor})
        if (!l->ok) {
            Dialogs::warning(l->mensagem);
            return;
        }
    const double qt = lidoQt.valor;
    const double valor = lidoValor.valor;
    const std::optional<QVariantList> cabecalho = LeCabecalho();
    if (!cabecalho)
        return;
    // The header as typed, the line, its complement and the new totals
    // together, on a note still there and not sent (else what was typed stays).
    if (!AlteraNota(m_numtranssaida, [&] {
            GravaCabecalho(*cabecalho);
            // The line total is worked out in cents and stored in reais: 2 units at 10.50 give
            // 2100 cents, stored as 21.00. The unit is cut to 5 characters and the user name to 15
            // before they are bound.
            const QSqlQuery q = Db::exec(
                QStringLiteral("INSERT INTO nfsaidasitens (codprod, prvenda, vltotalnf, und, numnota, qtsaida,"
                               " numtranssaida, codusur, usuario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {edtCodProd->text().trimmed().toLongLong(), valor, double(ProdutosDoItem(qt, valor)) / 100.0,
                 CortaInteiro(servico->value(0).toString(), 5), edtnota->text().trimmed().toLongLong(), qt,
                 m_numtranssaida, Session::CodUsuario.toInt(), CortaInteiro(Session::NomeUsuario, 15)});
            // Uses the key just generated for the line. The row starts with NULL and is filled
            // later by btnFecharComplementoClick, whose UPDATE would change nothing if the row
            // were absent.
            Db::exec(QStringLiteral("INSERT INTO cadcomplementoitens (NumSaidas, Complemento) VALUES (?, NULL)"),
                     {q.lastInsertId()});
            // Comes after the insert so that the totals take in the new line.
            GravaTotaisNota(m_numtranssaida, std::nullopt, QStringLiteral("Desconto Global"), kCaixasServico);
        }))
        return;
    CarregaItens();
    edtCodProd->setFocus();
}

// Deletes the selected line with its complement. An empty record means that no line is selected,
// and it is tested first so the question is not asked for nothing.
void TfrmGeradorNFServico::ExcluirItem1Click()
{
    const QSqlRecord r = grdItens->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja excluir este ítem?")))
        return;
    // A line whose products the note's discount needs stays (the refusal says so).
    if (!AlteraNota(m_numtranssaida, [&] {
            // Both deletes use the key returned by this call for the note and line, not the value
            // the grid was loaded with.
            const QVariant linha =
                TravaLinhaDaNota(m_numtranssaida, r.value(QStringLiteral("numsaidas")).toLongLong()).value(0);
            Db::exec(QStringLiteral("DELETE FROM nfsaidasitens WHERE numsaidas = ?"), {linha});
            Db::exec(QStringLiteral("DELETE FROM cadcomplementoitens WHERE NumSaidas = ?"), {linha});
            // The totals are written after the deletes, in the same change, so they no longer
            // count the removed line.
            GravaTotaisNota(m_numtranssaida, std::nullopt, QStringLiteral("Desconto Global"), kCaixasServico);
        }))
        return;
    CarregaItens();
}

// Opens the complement panel for the selected line. The line's key is remembered because the
// selection in the grid can move while the panel is open, and the text must still go to the line
// it was opened for.
void TfrmGeradorNFServico::InformarComplemento1Click()
{
    const QSqlRecord r = grdItens->registroAtual();
    if (r.isEmpty())
        return;
    m_linhaComplemento = r.value(QStringLiteral("numsaidas")).toLongLong();
    // Undoes the read-only state that a refused write leaves behind; without this, the next
    // complement could be neither typed nor stored.
    Complemento->setReadOnly(false);
    Complemento->setText(r.value(QStringLiteral("Complemento")).toString());
    pnlComplemento->show();
    Complemento->setFocus();
}

// The read-only flag is also the state of the panel. While the text is editable, closing tries to
// store it; once it is read-only, the condition stops at its first test, nothing is written and
// the panel closes.
void TfrmGeradorNFServico::btnFecharComplementoClick()
{
    // The complement prints with its line: written only while the line is
    // still on a note not sent. Refused, the text stays in view (read only)
    // and the next "&X Fechar" closes the panel.
    if (!Complemento->isReadOnly()
        && !AlteraNota(m_numtranssaida, [&] {
               TravaLinhaDaNota(m_numtranssaida, m_linhaComplemento);
               Db::exec(QStringLiteral("UPDATE cadcomplementoitens SET Complemento = ? WHERE NumSaidas = ?"),
                        {Complemento->text(), m_linhaComplemento});
           })) {
        Complemento->setReadOnly(true);
        return;
    }
    // The grid is read again because the complement is part of the Descricao shown there.
    pnlComplemento->hide();
    CarregaItens();
}

// Stores the header alone, since the lines were already written as they were inserted. If the date
// is invalid or the change is refused, the mode does not change and the typed header can be
// corrected or cancelled.
void TfrmGeradorNFServico::btnSalvarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja Salvar este processo?")))
        return;
    const std::optional<QVariantList> cabecalho = LeCabecalho();
    if (!cabecalho)
        return;
    if (!AlteraNota(m_numtranssaida, [&] { GravaCabecalho(*cabecalho); }))
        return;
    m_modo = Modo::Localizada;
    Botoes();
}

// Changes just the mode, with no write and no hold on the note. Whether it may still be altered is
// decided by AlteraNota at each later write.
void TfrmGeradorNFServico::btnAlterarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja Alterar esta nota?")))
        return;
    m_modo = Modo::Edicao;
    Botoes();
}

// Deletes the note with all that hangs on it and returns false if refused, leaving the screen's
// state alone. The complements go first because they are found through a join with the lines; once
// the lines were gone, that join would match none of them. The header goes last.
bool TfrmGeradorNFServico::RemoveNota()
{
    if (!AlteraNota(m_numtranssaida, [&] {
            Db::exec(QStringLiteral("DELETE c FROM cadcomplementoitens c JOIN nfsaidasitens i ON i.numsaidas = c.NumSaidas"
                                    " WHERE i.numtranssaida = ?"),
                     {m_numtranssaida});
            Db::exec(QStringLiteral("DELETE FROM nfsaidasitens WHERE numtranssaida = ?"), {m_numtranssaida});
            FilaNFe::Retira(m_numtranssaida);
            Db::exec(QStringLiteral("DELETE FROM nfsaidas WHERE numtranssaida = ?"), {m_numtranssaida});
        }))
        return false;
    Esquece();
    return true;
}

// Clears the key, grid and total, but neither m_modo nor the buttons: callers set the mode and
// then call Botoes, which also turns printing off because the key is now 0.
void TfrmGeradorNFServico::Esquece()
{
    m_numtranssaida = 0;
    grdItens->limpa();
    lblTotal->clear();
    lblTransacao->clear();
}

// What cancelling does depends on the mode. A note from Novo is deleted. One under Edicao gets its
// header fields reloaded; lines inserted or removed meanwhile were stored at once and stay as they
// are, as does a header stored along with an inserted line.
void TfrmGeradorNFServico::btnCancelarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja Cancelar este processo?")))
        return;
    // A note begun by Novo and never saved does not stay behind as an empty
    // header. Refused (deleted or sent meanwhile), nothing of it is left for
    // this screen to undo: the screen leaves it as it is.
    if (m_modo == Modo::Novo) {
        // The result is ignored on purpose: RemoveNota calls Esquece only on success, and the call
        // that follows covers the refusal, so the screen ends up empty either way.
        RemoveNota();
        Esquece();
        m_modo = Modo::Parado;
    } else {
        CarregaCabecalho();
        m_modo = Modo::Localizada;
    }
    Botoes();
}

// The tests run in order and stop at the first that fails, so the deletion, placed last, runs only
// with a note open and the question answered yes. The success message and the mode change follow a
// deletion that went through.
void TfrmGeradorNFServico::btnExcluirClick()
{
    if (m_numtranssaida == 0
        || !Dialogs::question(QStringLiteral("Excluindo a nota, todos os itens que a fazem parte dela serão excluídos não"
                                             " poderão mais serem recuperados. Deseja excluir mesmo assim?"))
        || !RemoveNota())
        return;
    Dialogs::information(QStringLiteral("Nota excluída com sucesso!!!"));
    m_modo = Modo::Parado;
    Botoes();
}

void TfrmGeradorNFServico::btnLocalizarClick() { ScreenRegistry::open(QStringLiteral("TfrmProcNota"), this); }

// Opens an existing note by its key. The key is set first because both loads query by it, and
// Botoes comes last so that it sees the new key and mode.
void TfrmGeradorNFServico::Localiza(qint64 numtranssaida)
{
    m_numtranssaida = numtranssaida;
    m_modo = Modo::Localizada;
    CarregaCabecalho();
    CarregaItens();
    Botoes();
}

// Prints the open note with the service layout whose code is in the invoice parameters. An empty
// layout is reported, with the place to register it, before a printer is created.
void TfrmGeradorNFServico::btnImprimirClick()
{
    if (m_numtranssaida == 0)
        return;
    const LayoutNF layout = LeLayoutNF(LeParametrosNF().codLayoutServico);
    if (layout.vazio()) {
        Dialogs::warning(QStringLiteral("Não há layout de nota fiscal de serviço cadastrado nos parâmetros do sistema.\n\n"
                                         "O layout é cadastrado em Cadastros > Empresa > Cadastro de Layout NF e o seu"
                                         " código informado em Cadastros > Empresa > Cadastro de Parâmetros, aba"
                                         " \"Parâmetros Fiscais 2\", \"Cód. Layout Serviço:\""));
        return;
    }
    // The print works the figures out from the lines itself (TotaisDaNota):
    // it writes nothing, and a note transmitted meanwhile prints too.
    QStringList livres;
    // Blank remarks are passed on too, so five entries go out and each keeps its position.
    for (QLineEdit *o : Obs)
        livres << o->text();
    TextPrinter p;
    // A refusal raised while printing is shown as a warning here; it must not escape from a slot,
    // since Qt does not support exceptions passing through its event loop.
    try {
        ImprimeNotaServico(p, layout, m_numtranssaida, livres);
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
    }
}
