#include "tfrmnotassaida.h"

#include "platform/documentos.h"

#include "cadcfop.h"
#include "chavenfe.h"
#include "notaalteravel.h"
#include "layoutnf.h"
#include "notapedido.h"
#include "regrasnf.h"
#include "totaisnota.h"

#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "sales/gruporadios.h"
#include "shell/fieldbinding.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "shell/screenregistry.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlField>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

// ---------------------------------------------------------------- view

namespace {
struct FiltroVisualiza
{
    const char *titulo;
    const char *coluna;
};
const FiltroVisualiza kFiltrosVisualiza[] = {
    {"Cliente", "cadcliente.cliente"}, {"CPF", "cadcliente.cpf"},       {"CNPJ", "cadcliente.cnpj"},
    {"IE", "cadcliente.ie"},           {"Nº Nota", "nfsaidas.numnota"}, {"Nº Selo", "nfsaidas.numtranssaida"},
};
} // namespace

TfrmVisualizaNotaSaida::TfrmVisualizaNotaSaida(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmVisualizaNotaSaida"));
    setWindowTitle(QStringLiteral("Visualização de Notas Fiscais de Saída"));
    resize(980, 560);
    RadioGroup1 = new QGroupBox(QStringLiteral("Filtros"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QStringList titulos;
    for (const FiltroVisualiza &f : kFiltrosVisualiza)
        titulos << QString::fromUtf8(f.titulo);
    filtros = GrupoDeRadios(RadioGroup1, titulos, QStringLiteral("rbFiltro"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    auto *top = new QVBoxLayout(Panel1);
    top->addWidget(RadioGroup1);
    top->addWidget(Edit1);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("dtcancel"), QStringLiteral("Cancelamento")},
                         {QStringLiteral("SeloFiscal"), QStringLiteral("Selo Fiscal")},
                         {QStringLiteral("serie"), QStringLiteral("Série")},
                         {QStringLiteral("cfop"), QStringLiteral("CFOP")},
                         {QStringLiteral("vlnota"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("codcli"), QStringLiteral("Cód. Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(filtros, &QButtonGroup::idClicked, this, [this] { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    Edit1Change();
}

void TfrmVisualizaNotaSaida::Edit1Change()
{
    const int i = std::max(0, filtros->checkedId());
    const QString coluna = QLatin1String(kFiltrosVisualiza[i].coluna);
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT cadcliente.codcli, cadcliente.cliente, nfsaidas.vlnota, nfsaidas.numnota,"
                       " nfsaidas.dtemissao, nfsaidas.serie, nfsaidas.cfop, nfsaidas.dtcancel, nfsaidas.SeloFiscal,"
                       " nfsaidas.numtranssaida FROM cadcliente JOIN nfsaidas ON cadcliente.codcli = nfsaidas.codcli"
                       " WHERE ")
            + coluna + QStringLiteral(" LIKE ?") + QLatin1String(kLikeEscape)
            + QStringLiteral(" ORDER BY nfsaidas.dtemissao, nfsaidas.numnota, ") + coluna,
        {PadraoPrefixo(Edit1->text())});
}

void TfrmVisualizaNotaSaida::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    NotaSaidaEscolhida::numtranssaida = r.value(QStringLiteral("numtranssaida")).toLongLong();
    NotaSaidaEscolhida::numnota = r.value(QStringLiteral("numnota")).toInt();
    ScreenRegistry::open(QStringLiteral("TfrmEdicaoNFSaida"), this);
    Edit1Change();
}

// ---------------------------------------------------------------- edit

namespace {
struct CampoEdicao
{
    const char *coluna;
    const char *rotulo;
    int pagina;   // 0 Detalhes, 1 Impostos e Despesas, 2 Transportador
};
const CampoEdicao kCamposEdicao[] = {
    {"codcli", "Cliente:", 0},          {"numnota", "Nº Nota:", 0},         {"serie", "Série:", 0},
    {"tipo", "Tipo:", 0},               {"dtemissao", "Emissão:", 0},       {"hremissao", "Hora:", 0},
    {"cfop", "CFOP:", 0},               {"numnotacompra", "Nota de Compra:", 0}, {"vlprod", "Vl. Produtos:", 0},
    {"vlnota", "Vl. Nota:", 0},         {"SeloFiscal", "Selo Fiscal:", 0},  {"ChaveNFe", "Chave NF-e:", 0},
    {"dtcancel", "Cancelamento:", 0},   {"usurcancel", "Usuário Canc.:", 0}, {"codusurcancel", "Cód. Usuário Canc.:", 0},
    {"VlBaseST", "Base ST:", 1},        {"vlsubstituicao", "Vl. Substituição:", 1}, {"VlPIS", "Vl. PIS:", 1},
    {"VlIPI", "Vl. IPI:", 1},           {"VlII", "Vl. II:", 1},             {"vlicms", "Vl. ICMS:", 1},
    {"PerIpi", "% IPI:", 1},            {"vlcofins", "Vl. COFINS:", 1},     {"VlFrete", "Vl. Frete:", 1},
    {"VlSeguro", "Vl. Seguro:", 1},     {"vldespacessoria", "Desp. Acessória:", 1}, {"baseicms", "Base ICMS:", 1},
    {"pericms", "% ICMS:", 1},          {"VlDesconto", "Vl. Desconto:", 1},
    {"Transportador", "Transportador:", 2}, {"EnderecoTrasportador", "Endereço:", 2},
    {"CidadeTransportador", "Cidade:", 2},  {"UFTransportador", "UF:", 2}, {"IETransportador", "I.E.:", 2},
    {"CNPJTransportador", "CNPJ:", 2},  {"CPFTransportador", "CPF:", 2},    {"PlacaVeiculo", "Placa:", 2},
    {"UFVeiculo", "UF Placa:", 2},
};

// The number boxes of the note's head: what each holds gives its reading,
// its width and the name in its refusals. The note's totals and its tax
// bases show a document's total whole.
void DeclaraNumeroDaNota(QLineEdit *e, const QString &coluna, const QString &rotulo)
{
    static const QStringList codigos = {QStringLiteral("codcli"), QStringLiteral("numnota"),
                                        QStringLiteral("numnotacompra"), QStringLiteral("codusurcancel"),
                                        QStringLiteral("SeloFiscal")};
    static const QStringList totais = {QStringLiteral("vlprod"),  QStringLiteral("vlnota"),
                                       QStringLiteral("baseicms"), QStringLiteral("vlicms"),
                                       QStringLiteral("VlBaseST"), QStringLiteral("vlsubstituicao")};
    static const QStringList dinheiro = {QStringLiteral("VlPIS"),    QStringLiteral("VlIPI"),
                                         QStringLiteral("VlII"),     QStringLiteral("vlcofins"),
                                         QStringLiteral("VlFrete"),  QStringLiteral("VlSeguro"),
                                         QStringLiteral("vldespacessoria"), QStringLiteral("VlDesconto")};
    if (codigos.contains(coluna))
        DeclaraCampoNumero(e, RegraNumero::inteiro(), rotulo);
    else if (coluna == QLatin1String("cfop"))
        DeclaraCampoNumero(e, RegraNumero::inteiro(0, 9999), rotulo);
    else if (coluna == QLatin1String("pericms"))
        DeclaraCampoNumero(e, RegraNumero::percentual(2), rotulo);
    else if (coluna == QLatin1String("PerIpi"))   // IPI's table has rates above 100
        DeclaraCampoNumero(e, RegraNumero::percentualAte(2, 0), rotulo);
    else if (totais.contains(coluna) || dinheiro.contains(coluna))
        DeclaraCampoNumero(e, RegraNumero::dinheiro(), rotulo);
    if (totais.contains(coluna))
        DeclaraTotalDeDocumento(e);
}

// How the lines' number columns read what is typed, at the decimals the
// program keeps in each (the others: money, or whole numbers): a price to
// the ten-thousandth as the orders and typed notes take it, the ICMS value
// to the thousandth as the rules cut it and the invoice screen shows it.
// The line's totals are its quantity x price, worked out at the save:
// shown, never typed.
void DeclaraNumerosDasLinhas(ModeloEdicao *m)
{
    for (const char *c : {"qtsaida", "qtsaiger"})
        m->setRegra(QLatin1String(c), RegraQuantidadeNaNota());
    // The line's rates and the reduction of its ST base are shares of a
    // value (IPI's table passes 100); the margin added to the ST base is a
    // measure.
    for (const char *c : {"aliqicms", "AliqPIS", "AliqCofins", "AliqICMSST", "aliqdesc", "ReducST"})
        m->setRegra(QLatin1String(c), RegraNumero::percentual(4));
    m->setRegra(QStringLiteral("aliqipi"), RegraTaxaIPIDoItem());
    m->setRegra(QStringLiteral("AdicionalST"), RegraNumero::medida(4));
    m->setRegra(QStringLiteral("prvenda"), RegraPrecoNaNota());
    m->setRegra(QStringLiteral("CustoContabil"), RegraNumero::valor(4));
    m->setRegra(QStringLiteral("vlicms"), RegraNumero::valor(3));
    for (const char *c : {"vltotalnf", "vltotalnfger"})
        m->setSomenteLeitura(QLatin1String(c));
}

// The head's figures that a note other than a pad note sums from its lines:
// shown, worked out at every save, never typed. A pad note's are typed as
// its pad shows them.
const char *const kSomasDasLinhas[] = {"vlprod", "vlnota", "baseicms", "vlicms", "VlPIS", "vlcofins"};
// What changes the NF-e key and the lines' copies of the head.
const char *const kNumeracao[] = {"numnota", "serie", "dtemissao"};
} // namespace

TfrmEdicaoNFSaida::TfrmEdicaoNFSaida(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmEdicaoNFSaida"));
    setWindowTitle(QStringLiteral("Edição de Notas de Saída"));
    resize(1000, 640);
    m_numtranssaida = NotaSaidaEscolhida::numtranssaida;

    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    (new QHBoxLayout(Panel1))->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QList<QGridLayout *> grades;
    for (const QString &t : {QStringLiteral("Detalhes"), QStringLiteral("Impostos e Despesas"), QStringLiteral("Transportador")}) {
        auto *pagina = new QWidget(PageControl1);
        grades << new QGridLayout(pagina);
        PageControl1->addTab(pagina, t);
    }
    int n[3] = {0, 0, 0};
    for (const CampoEdicao &c : kCamposEdicao) {
        QGridLayout *g = grades[c.pagina];
        QWidget *pai = g->parentWidget();
        auto *e = new QLineEdit(pai);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(c.coluna));
        m_edits.insert(QLatin1String(c.coluna), e);
        DeclaraNumeroDaNota(e, QLatin1String(c.coluna), QString::fromUtf8(c.rotulo));
        DeclaraColunaTexto(e, QStringLiteral("nfsaidas"), QLatin1String(c.coluna), QString::fromUtf8(c.rotulo));
        if (const auto limite = Db::limiteTexto(QStringLiteral("nfsaidas"), QLatin1String(c.coluna));
            limite && !limite->emBytes && !CampoNumeroDeclarado(e))
            e->setMaxLength(int(limite->maximo));
        const int k = n[c.pagina]++;
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), pai), k / 3, (k % 3) * 2);
        g->addWidget(e, k / 3, (k % 3) * 2 + 1);
    }
    DBEdit1 = m_edits.value(QStringLiteral("codcli"));
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit15 = m_edits.value(QStringLiteral("cfop"));
    DBEdit15->setObjectName(QStringLiteral("DBEdit15"));
    lblCliente = new QLabel(grades[0]->parentWidget());
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCFOP = new QLabel(grades[0]->parentWidget());
    lblCFOP->setObjectName(QStringLiteral("lblCFOP"));
    lblCFOP->setWordWrap(true);
    rgModFrete = new QGroupBox(QStringLiteral("Modo do Frete"), grades[0]->parentWidget());
    rgModFrete->setObjectName(QStringLiteral("rgModFrete"));
    modos = GrupoDeRadios(rgModFrete, {QStringLiteral("Emitente"), QStringLiteral("Destinatário")},
                          QStringLiteral("rbModFrete"));
    const int fim = grades[0]->rowCount();
    grades[0]->addWidget(lblCliente, fim, 0, 1, 6);
    grades[0]->addWidget(lblCFOP, fim + 1, 0, 1, 6);
    grades[0]->addWidget(rgModFrete, fim + 2, 0, 1, 6);

    grdItens = new GradeEdicao(QStringLiteral("nfsaidasitens"), QStringLiteral("numsaidas"), Panel2);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    tblItens = grdItens->modelo();
    DeclaraNumerosDasLinhas(tblItens);

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);
    corpo->addWidget(grdItens, 1);

    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    AoSairDoCampo(DBEdit1, [this](QWidget *) { DBEdit1Exit(); });
    AoSairDoCampo(DBEdit15, [this](QWidget *) { DBEdit15Exit(); });

    const auto nf = Db::first(QStringLiteral("SELECT ProtocoloNFe, bloco, tipo FROM nfsaidas WHERE numtranssaida = ?"),
                              {m_numtranssaida});
    m_bloqueada = !nf || NotaEnviada(nf->value(0));
    m_bloco = nf && NotaDeBloco(nf->value(1), nf->value(2));
    // The note's products, value and taxes follow its lines and what it
    // adds, worked out at every save as the NF-e file has them.
    if (!m_bloco)
        for (const char *c : kSomasDasLinhas)
            m_edits.value(QLatin1String(c))->setReadOnly(true);
    // The access key is the program's: made from the note's number, series,
    // date and issuer and made again when they change until the note is
    // sent. A key typed here would name another document, or be replaced
    // without a word: it is shown whole, never typed.
    QLineEdit *chave = m_edits.value(QStringLiteral("ChaveNFe"));
    chave->setReadOnly(true);
    chave->setToolTip(QStringLiteral("A chave é feita pelo programa com o número, a série, a emissão e o emitente da"
                                     " nota, e acompanha as alterações deles até a nota ser enviada."));
    Carrega();
    PageControl1->setCurrentIndex(0);
    if (m_bloqueada) {
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->widget(i)->setEnabled(false);
        grdItens->setEnabled(false);
    }
    if (nf && m_bloqueada) {
        Dialogs::warning(QStringLiteral("Esta nota é NFe e foi enviada para a SEFAZ não posso permitir alterá-la."));
    } else {
        DBEdit1Exit();
    }
    DBEdit15Exit();
    // What the exits showed ("0" for an empty code) is what was read: a box
    // left so writes nothing, and an empty column stays as it was.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        m_mostrados.insert(it.key(), it.value()->text());
    m_modoMostrado = modos->checkedId();
}

void TfrmEdicaoNFSaida::Carrega()
{
    tblItens->carrega(QStringLiteral("numtranssaida"), m_numtranssaida);
    const auto r = Db::first(QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?"), {m_numtranssaida});
    if (!r)
        return;
    m_lido = *r;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const QSqlField f = r->field(it.key());
        m_tipos.insert(it.key(), f.metaType().id());
        Mostra(it.key(), f.value());
    }
    // The key with its check digit, as the DANFE prints it.
    if (const QString chave = r->value(QStringLiteral("ChaveNFe")).toString(); !chave.isEmpty())
        m_edits.value(QStringLiteral("ChaveNFe"))->setText(chave + r->value(QStringLiteral("DvNFe")).toString());
    const bool dest = r->value(QStringLiteral("ModFrete")).toString() == QLatin1String("DESTINATARIO");
    modos->button(dest ? 1 : 0)->setChecked(true);
}

void TfrmEdicaoNFSaida::Mostra(const QString &coluna, const QVariant &valor)
{
    // A number box shows its value as the kit shows its rule's ("10,00").
    QLineEdit *e = m_edits.value(coluna);
    RegraNumero regra;
    e->setText(CampoNumeroDeclarado(e, &regra) ? ModeloEdicao::formata(valor, regra) : ModeloEdicao::formata(valor));
}

void TfrmEdicaoNFSaida::DBEdit1Exit()
{
    if (DBEdit1->text().trimmed().isEmpty())
        DBEdit1->setText(QStringLiteral("0"));
    // A code that does not read is no customer (refused naming the box when stored).
    const LeituraNumero lido = LeCampo(DBEdit1);
    const qint64 codcli = lido.ok ? lido.unidades : -1;
    const auto r = Db::first(QStringLiteral("SELECT cliente, endereco, bairro, cidade, uf, cep, cnpj, cpf, ie"
                                            " FROM cadcliente WHERE codcli = ?"),
                             {codcli});
    if (!r) {
        lblCliente->clear();
        return;
    }
    QStringList partes;
    for (int i = 0; i < r->count(); ++i)
        if (!r->value(i).toString().trimmed().isEmpty())
            partes << r->value(i).toString().trimmed();
    lblCliente->setText(partes.join(QStringLiteral(" - ")));
    if (m_bloqueada)
        return;
    // The lines always follow the header's customer, written at once while
    // the note may still be changed; lines that already follow it need no
    // write. What was typed in the grid stays in its cells, to be stored (or
    // refused) with the rest.
    try {
        Db::Transaction t;
        if (!Db::first(QStringLiteral("SELECT 1 FROM nfsaidasitens WHERE numtranssaida = ? AND NOT (codcli <=> ?) LIMIT 1"),
                       {m_numtranssaida, codcli}))
            return;
        TravaNotaParaAlterar(m_numtranssaida);
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET codcli = ? WHERE numtranssaida = ?"), {codcli, m_numtranssaida});
        t.commit();
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
        return;
    } catch (const Db::Error &e) {
        Dialogs::warning(e.message());
        return;
    }
    tblItens->recarrega();
}

void TfrmEdicaoNFSaida::DBEdit15Exit()
{
    if (DBEdit15->text().trimmed().isEmpty())
        DBEdit15->setText(QStringLiteral("0"));
    lblCFOP->setText(DescricaoCFOP(DBEdit15->text()));
}

bool TfrmEdicaoNFSaida::LeCaixa(const QString &coluna, const QString &rotulo, QVariant *valor)
{
    QLineEdit *e = m_edits.value(coluna);
    const QString t = e->text().trimmed();
    const QString nome = QString(rotulo).remove(QLatin1Char(':'));
    QString recusa;
    const int tipo = m_tipos.value(coluna);
    RegraNumero regra;
    if (CampoNumeroDeclarado(e, &regra)) {
        const LeituraNumero l = LeCampo(e);
        if (!l.ok)
            recusa = l.mensagem;
        else if (l.vazio)
            *valor = QVariant(QMetaType(regra.tipo == TipoNumero::Inteiro ? QMetaType::LongLong : QMetaType::Double));
        else
            *valor = regra.tipo == TipoNumero::Inteiro ? QVariant(l.unidades) : QVariant(l.valor);
    } else if (coluna == QLatin1String("hremissao")) {
        // The driver hands a TIME column over as text: the box is read as a time.
        QTime h = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(t, QStringLiteral("HH:mm"));
        if (t.isEmpty())
            *valor = QVariant(QMetaType(QMetaType::QTime));
        else if (h.isValid())
            *valor = h;
        else
            recusa = QStringLiteral("O valor de \"%1\" não é válido: informe a hora como hh:mm:ss.").arg(nome);
    } else if (tipo == QMetaType::QDate) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (t.isEmpty())
            *valor = QVariant(QMetaType(QMetaType::QDate));
        else if (!d.isValid())
            recusa = QStringLiteral("O valor de \"%1\" não é válido.").arg(nome);
        else if (!DataNoIntervalo(d))
            recusa = MensagemIntervaloDatas(QLatin1Char('"') + nome + QLatin1Char('"'));
        else
            *valor = d;
    } else {
        // Text as typed, when its column keeps it; a series as the fiscal
        // files carry it too (another series' note would be this one there).
        recusa = ConfereTextoNaColuna(e->text(), QStringLiteral("nfsaidas"), coluna, nome);
        if (recusa.isEmpty() && coluna == QLatin1String("serie"))
            recusa = RecusaTextoDosArquivos(e->text(), QLatin1Char('"') + nome + QLatin1Char('"'));
        *valor = e->text();
    }
    if (recusa.isEmpty())
        return true;
    Dialogs::warning(recusa);
    PageControl1->setCurrentWidget(e->parentWidget());
    e->setFocus();
    return false;
}

bool TfrmEdicaoNFSaida::Grava()
{
    if (m_bloqueada)
        return true;
    // Every box and cell typed into is read first; one left as the screen
    // showed it writes nothing, so what was read stays as it was.
    QStringList sets;
    QVariantList valores;
    QMap<QString, QVariant> novos;
    QMap<QString, QString> rotulos;
    for (const CampoEdicao &c : kCamposEdicao) {
        const QString coluna = QLatin1String(c.coluna);
        if (m_edits.value(coluna)->text() == m_mostrados.value(coluna))
            continue;
        QVariant v;
        if (!LeCaixa(coluna, QString::fromUtf8(c.rotulo), &v))
            return false;
        sets << Db::quoted(coluna) + QStringLiteral(" = ?");
        valores << v;
        // The head holds its ST base twice ("Base ST:" here, the base the
        // invoice screen, its print, the NF-e file and Fortes read): one
        // figure, both written.
        if (coluna == QLatin1String("VlBaseST")) {
            sets << QStringLiteral("basesubstituicao = ?");
            valores << v;
        }
        novos.insert(coluna, v);
        rotulos.insert(coluna, QString::fromUtf8(c.rotulo).remove(QLatin1Char(':')));
    }
    const bool freteMudou = modos->checkedId() != m_modoMostrado;
    if (freteMudou) {
        sets << QStringLiteral("ModFrete = ?");
        valores << (modos->checkedId() == 1 ? QStringLiteral("DESTINATARIO") : QStringLiteral("EMITENTE"));
    }
    if (!grdItens->confere())
        return false;
    const bool linhas = tblItens->alterado();
    // Nothing typed: nothing to write, whatever became of the note meanwhile.
    if (sets.isEmpty() && !linhas)
        return true;
    // The lines whose quantity x price changed, and whether the head's
    // number, series or date did: what follows them is written with them.
    QList<qint64> precos;
    for (const QVariant &k : tblItens->chavesAlteradas({QStringLiteral("qtsaida"), QStringLiteral("prvenda")}))
        precos << k.toLongLong();
    // The head's taxes that follow the lines: ICMS, PIS and COFINS whenever
    // a line changed; the IPI and the ST where a line's own changed and its
    // head box was not typed (a figure typed there is the note's).
    QStringList impostos = kImpostosDasLinhas;
    for (const auto &[linha, caixa] : {std::pair{"vlipi", "VlIPI"}, std::pair{"bs_st", "VlBaseST"},
                                       std::pair{"vlst", "vlsubstituicao"}})
        if (!tblItens->chavesAlteradas({QLatin1String(linha)}).isEmpty() && !novos.contains(QLatin1String(caixa)))
            impostos << ColunasDaNotaDaLinha(QLatin1String(linha));
    // The head's rate follows the lines that carry ICMS of their own, unless
    // "% ICMS:" was typed in the same save.
    const QStringList colunasICMS = {QStringLiteral("CST"), QStringLiteral("aliqicms"), QStringLiteral("bsicms"),
                                     QStringLiteral("vlicms")};
    const QVariantList linhasICMS = tblItens->chavesAlteradas(colunasICMS);
    if (!linhasICMS.isEmpty() && !novos.contains(QStringLiteral("pericms")))
        impostos << QStringLiteral("pericms");
    // Where a line's CST or own ICMS is typed: its heads as the grid shows them.
    const CaixasICMSDaLinha caixasICMS = {tblItens->titulo(tblItens->colunaDe(QStringLiteral("CST"))),
                                          tblItens->titulo(tblItens->colunaDe(QStringLiteral("aliqicms"))),
                                          tblItens->titulo(tblItens->colunaDe(QStringLiteral("bsicms"))),
                                          tblItens->titulo(tblItens->colunaDe(QStringLiteral("vlicms"))), QString()};
    // The cell a refusal of a line's ICMS names: its line and column.
    QVariant linhaRecusada;
    QString caixaRecusada;
    bool numeracao = false;
    for (const char *c : kNumeracao)
        numeracao = numeracao || novos.contains(QLatin1String(c));
    try {
        Db::Transaction t;
        const QSqlRecord nota = TravaNotaParaAlterar(m_numtranssaida, novos.keys() << QStringLiteral("ModFrete"));
        // A box typed over a value another workstation changed since the
        // note was opened: the person sees the value stored now, and a second
        // "Sair" writes what was typed over it.
        QStringList conferidas = novos.keys();
        if (freteMudou)
            conferidas << QStringLiteral("ModFrete");
        for (const QString &coluna : std::as_const(conferidas)) {
            if (MesmoValorLido(nota.value(coluna), m_lido.value(coluna)))
                continue;
            m_lido.setValue(coluna, nota.value(coluna));
            QLineEdit *caixa = m_edits.value(coluna);
            RegraNumero regra;
            const QString agora = caixa && CampoNumeroDeclarado(caixa, &regra) ? ModeloEdicao::formata(nota.value(coluna), regra)
                                                                              : ModeloEdicao::formata(nota.value(coluna));
            const QString nome = rotulos.value(coluna, QStringLiteral("Modo do Frete"));
            if (caixa) {
                PageControl1->setCurrentWidget(caixa->parentWidget());
                caixa->setFocus();
            }
            throw RecusaNota(QStringLiteral("\"%1\" foi alterado em outra estação depois que a nota foi aberta (agora"
                                            " \"%2\"). Nada foi gravado. Gravando de novo, fica o que foi digitado.")
                                 .arg(nome, agora));
        }
        // A number and series another note holds are refused naming it,
        // before the write (never the server's duplicate error).
        if (numeracao) {
            const auto guardada =
                Db::first(QStringLiteral("SELECT numnota, serie FROM nfsaidas WHERE numtranssaida = ?"), {m_numtranssaida});
            const auto valor = [&](const QString &coluna) {
                return novos.contains(coluna) ? novos.value(coluna) : guardada ? guardada->value(coluna) : QVariant();
            };
            ConfereNumeroDaNota(m_numtranssaida, valor(QStringLiteral("numnota")), valor(QStringLiteral("serie")).toString());
        }
        if (!sets.isEmpty()) {
            valores << m_numtranssaida;
            Db::exec(QStringLiteral("UPDATE nfsaidas SET ") + sets.join(QStringLiteral(", "))
                         + QStringLiteral(" WHERE numtranssaida = ?"),
                     valores);
        }
        tblItens->grava();
        // A line whose CST or own ICMS was typed, as it now stands: a CST the
        // NF-e knows, and no ICMS of its own on one that owes none.
        for (const QVariant &k : linhasICMS)
            if (const QString recusa = RecusaDaLinhaGravada(m_numtranssaida, k.toLongLong(), caixasICMS, &caixaRecusada);
                !recusa.isEmpty()) {
                linhaRecusada = k;
                throw RecusaNota(recusa);
            }
        // A line whose quantity or price was typed enters as every other
        // road's does: a quantity the note would show as 0 is refused.
        for (const qint64 k : std::as_const(precos))
            if (const auto l = Db::first(QStringLiteral("SELECT codprod, qtsaida, prvenda FROM nfsaidasitens WHERE numsaidas = ?"
                                                        " AND numtranssaida = ?"),
                                         {k, m_numtranssaida}))
                if (const QString recusa = RecusaDoItemNaNota(l->value(1).toDouble(), l->value(2).toDouble());
                    !recusa.isEmpty())
                    throw RecusaNota(QStringLiteral("O item do produto %1 está com %2. Nada foi gravado.")
                                         .arg(l->value(0).toString(), recusa));
        // A line's totals are its quantity x price, whatever the note.
        GravaTotaisDasLinhas(m_numtranssaida, precos, QStringLiteral("prvenda"));
        if (numeracao)
            CabecalhoDaNotaAlterado(m_numtranssaida);
        // A pad note's figures are typed as its pad shows them: never
        // worked out, only stored as typed in their boxes.
        if (!m_bloco) {
            // The note's figures as they now stand, worked out as the NF-e
            // file, the lists and "Desconto Global" do: the discount comes
            // off the items' products only, each quantity x price to the
            // centavo.
            const std::optional<ValoresNota> figuras = LeValoresNota(m_numtranssaida);
            QLineEdit *desconto = m_edits.value(QStringLiteral("VlDesconto"));
            if (const QString recusa = RecusaDoDesconto(figuras ? figuras->desconto : 0.0,
                                                        figuras ? CalculaTotaisNota(*figuras).vProd : 0,
                                                        NomeDoCampo(desconto));
                !recusa.isEmpty()) {
                PageControl1->setCurrentWidget(desconto->parentWidget());
                desconto->setFocus();
                throw RecusaNota(recusa);
            }
            // The head's taxes are the sums of its lines once a line changed;
            // the value then takes the IPI and ST they moved.
            if (linhas)
                GravaImpostosDasLinhas(m_numtranssaida, RegimeSemICMS(LeEmpresaNF().regime), Db::main(), impostos);
            GravaTotaisNota(m_numtranssaida, std::nullopt, NomeDoCampo(desconto), CaixasDaNota{});
        }
        t.commit();
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
        if (linhaRecusada.isValid())
            EscolheCelula(linhaRecusada, caixaRecusada);
        return false;
    } catch (const Db::Error &e) {
        Dialogs::warning(e.message());
        return false;
    } catch (const std::runtime_error &e) {
        Dialogs::warning(QString::fromStdString(e.what()));
        return false;
    }
    tblItens->recarrega(false);
    if (const auto r = Db::first(QStringLiteral("SELECT * FROM nfsaidas WHERE numtranssaida = ?"), {m_numtranssaida})) {
        m_lido = *r;
        for (const char *c : kSomasDasLinhas)
            Mostra(QLatin1String(c), r->value(QLatin1String(c)));
        for (const char *c : {"VlIPI", "VlBaseST", "vlsubstituicao"})
            Mostra(QLatin1String(c), r->value(QLatin1String(c)));
    }
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        m_mostrados.insert(it.key(), it.value()->text());
    m_modoMostrado = modos->checkedId();
    return true;
}

void TfrmEdicaoNFSaida::EscolheCelula(const QVariant &chave, const QString &titulo)
{
    for (int linha = 0; linha < tblItens->rowCount(); ++linha) {
        if (tblItens->registros().at(linha).value(QStringLiteral("numsaidas")) != chave)
            continue;
        for (int coluna = 0; coluna < tblItens->columnCount(); ++coluna)
            if (tblItens->titulo(coluna) == titulo) {
                grdItens->setCurrentIndex(tblItens->index(linha, coluna));
                grdItens->setFocus();
                return;
            }
    }
}

void TfrmEdicaoNFSaida::btnSairClick()
{
    if (Grava())
        close();
}

// ---------------------------------------------------------------- cancel

namespace {
struct FiltroCancelamento
{
    const char *titulo;
    const char *coluna;
    const char *prompt;
};
const FiltroCancelamento kFiltrosCanc[] = {
    {"Nº Nota", "nfsaidas.numnota", "Digite o número da nota desejada"},
    {"Cliente", "cadcliente.cliente", "Digite o nome do cliente desejado:"},
    {"CNPJ", "cadcliente.cnpj", "Digite o número do CNPJ desejado:"},
};
// The series of each "Tipos:" item; empty: every series.
const char *const kSeries[] = {"1", "NF1", "2", ""};
} // namespace

TfrmCancelamentoNFSaida::TfrmCancelamentoNFSaida(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmCancelamentoNFSaida"));
    setWindowTitle(QStringLiteral("Cancelamento de Notas Fiscais de Saída"));
    resize(900, 540);
    RadioGroup1 = new QGroupBox(QStringLiteral("Tipos:"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    tipos = GrupoDeRadios(RadioGroup1,
                          {QStringLiteral("Notas Fiscais"), QStringLiteral("Cupons Série \"D\""), QStringLiteral("NF-e"),
                           QStringLiteral("Todos")},
                          QStringLiteral("rbTipo"));
    RadioGroup2 = new QGroupBox(QStringLiteral("Filtro:"), Panel1);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    QStringList titulos;
    for (const FiltroCancelamento &f : kFiltrosCanc)
        titulos << QString::fromUtf8(f.titulo);
    filtros = GrupoDeRadios(RadioGroup2, titulos, QStringLiteral("rbFiltro"));
    Label1 = new QLabel(QString::fromUtf8(kFiltrosCanc[0].prompt), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    auto *top = new QGridLayout(Panel1);
    top->addWidget(RadioGroup1, 0, 0);
    top->addWidget(RadioGroup2, 0, 1);
    top->addWidget(Label1, 1, 0);
    top->addWidget(Edit1, 1, 1);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                         {QStringLiteral("numnota"), QStringLiteral("Nº Nota")},
                         {QStringLiteral("serie"), QStringLiteral("Série")},
                         {QStringLiteral("cnpj"), QStringLiteral("CNPJ")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("vlnota"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        if (!r.value(QStringLiteral("dtcancel")).isNull())
            c.texto = QColor(Qt::red);
        return c;
    });
    PopupMenu1 = new QMenu(DBGrid1);
    CancelamentoNF1 = PopupMenu1->addAction(QStringLiteral("Cancelar Nota Fiscal"));
    CancelamentoNF1->setObjectName(QStringLiteral("CancelamentoNF1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(tipos, &QButtonGroup::idClicked, this, [this] { Edit1Change(); });
    connect(filtros, &QButtonGroup::idClicked, this, [this](int i) {
        Label1->setText(QString::fromUtf8(kFiltrosCanc[i].prompt));
        Edit1Change();
    });
    connect(CancelamentoNF1, &QAction::triggered, this, [this] { CancelamentoNF1Click(); });
    Edit1Change();
}

void TfrmCancelamentoNFSaida::Edit1Change()
{
    const QString serie = QLatin1String(kSeries[std::max(0, tipos->checkedId())]);
    QString sql = QStringLiteral("SELECT nfsaidas.numtranssaida, nfsaidas.dtemissao, nfsaidas.numnota, nfsaidas.serie,"
                                 " cadcliente.cnpj, cadcliente.cliente, nfsaidas.vlnota, nfsaidas.dtcancel"
                                 " FROM nfsaidas JOIN cadcliente ON nfsaidas.codcli = cadcliente.codcli WHERE ");
    sql += QLatin1String(kFiltrosCanc[std::max(0, filtros->checkedId())].coluna) + QStringLiteral(" LIKE ?")
           + QLatin1String(kLikeEscape);
    QVariantList valores{PadraoPrefixo(Edit1->text())};
    if (!serie.isEmpty()) {
        // A series in any spelling ("1", "01", "001" are one).
        sql += QStringLiteral(" AND ") + SqlSerieDoDocumento(QStringLiteral("nfsaidas.serie")) + QStringLiteral(" = ?");
        valores << SerieDoDocumento(serie);
    }
    DBGrid1->carregaOuAvisa(sql + QStringLiteral(" ORDER BY nfsaidas.dtemissao, nfsaidas.numnota, nfsaidas.serie"), valores);
}

void TfrmCancelamentoNFSaida::CancelamentoNF1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    if (!r.value(QStringLiteral("dtcancel")).isNull()) {
        Dialogs::warning(QStringLiteral("Esta nota já está cancelada."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja cancelar esta Nota?")))
        return;
    try {
        CancelaNotaSaida(r.value(QStringLiteral("numtranssaida")).toLongLong());
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
    }
    Edit1Change();
}
