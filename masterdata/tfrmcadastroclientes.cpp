/*
 * Edits the customers of `cadcliente` on top of RegisterForm, adding tabs for personal data and
 * credit analysis and a row of search filters. Leaving a field runs its check, which may fill in
 * defaults, turn Save off or send the focus back. A save passes through btnSalvarClick, beforeSave
 * and beforeWrite, and saveRefused explains a broken unique key. `m_modo` (1 new, 2 editing) keeps
 * a customer from counting as its own duplicate. The credit panel follows the located row, and the
 * screens opened from here find the customer in the shared ClienteAtual.
 */
#include "tfrmcadastroclientes.h"

#include "clienteatual.h"
#include "painelanalisecredito.h"
#include "telasdepartamento.h"
#include "tfrmprocmunicipios.h"

#include "platform/larguracaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/documentos.h"
#include "platform/settings.h"
#include "shell/campos.h"
#include "shell/municipioibge.h"
#include "platform/system.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "shell/voltaaocampo.h"
#include "platform/textointeiro.h"

#include <algorithm>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace {

// The customer's documents that no two customers share: the column, the
// database's key on its normalised copy (`<column>_limpo`) and the message.
struct DocumentoUnico
{
    // `coluna` is the name of the bound field and, with `_limpo` added, of the column the lookup
    // compares. `chave` must be spelled exactly as the database names the key, because saveRefused
    // recognises the error by it.
    const char *coluna;
    const char *chave;
    const char *mensagem;
};
const DocumentoUnico kDocumentosUnicos[] = {
    {"cpf", "uq_cadcliente_cpf", "Este CPF já está cadastrado em outro cliente, não posso permitir a gravação."},
    {"cnpj", "uq_cadcliente_cnpj", "Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação."},
    {"ie", "uq_cadcliente_ie",
     "Esta Inscrição Estadual já está cadastrada em outro cliente, não posso permitir a gravação."},
};

// A column outside the table gives an empty text, so checaDuplicado needs one of the listed
// columns to have something to say.
QString mensagemDuplicado(const QString &coluna)
{
    for (const DocumentoUnico &d : kDocumentosUnicos)
        if (coluna == QLatin1String(d.coluna))
            return QString::fromUtf8(d.mensagem);
    return {};
}

// The document as the database keys it: without ".", "/", "-" and blanks,
// in capitals (letters stay).
QString documentoLimpo(const QString &texto)
{
    // "12.345-6 x" becomes "123456X", and a text of separators alone becomes empty. The result has
    // to agree with the `_limpo` columns: if the two rules drift apart, the lookup misses
    // duplicates and only the unique key stops them.
    QString r;
    for (const QChar c : texto)
        if (c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('-') && !c.isSpace())
            r += c.toUpper();
    return r;
}

} // namespace

namespace {

// A new customer's postal code starts as this text, and edtCpfExit puts it back when the box was
// left blank. The telephone text below serves four phone fields in the same way.
const QString kCepVazio = QStringLiteral("00.000-000");
const QString kTelefoneVazio = QStringLiteral("(00)0000-0000");

// Digits and, in a CNPJ, letters: what has been typed into a document mask.
int digitos(const QString &texto)
{
    // Separators are not counted, so "123.4" gives 4. The CPF and CNPJ exits use the number to
    // decide whether the other document's box stays open.
    int n = 0;
    for (const QChar c : texto)
        if (c.isLetterOrNumber())
            ++n;
    return n;
}

// A CPF counts as typed only when its edit holds something besides the mask.
bool cpfDigitado(const QLineEdit *edit)
{
    // A text that begins with a dot has nothing in the first group of the mask, so it counts as
    // not typed even if digits follow later.
    const QString t = edit->text().trimmed();
    return !t.isEmpty() && !t.startsWith(QLatin1Char('.')) && !TextoMascaradoVazio(edit);
}

// An empty amount is stored as zero.
void zeroSeVazio(QLineEdit *e)
{
    // Blanks alone count as empty. An amount already there is left as it is, so the save can call
    // this again after the field exits without changing anything.
    if (e->text().trimmed().isEmpty())
        e->setText(QStringLiteral("0"));
}

// Used by the field exit, the chosen municipality and the save. PreencheMunicipio reads the result
// by these column names, the alias `nome` included, so a change here must be made there too.
const QString kSqlMunicipio =
    QStringLiteral("select id,iduf,ucase(nome) nome,codpais,uf,pais from u_nfe_municipios where id=?");

QList<QPair<QString, QVariant>> simNao()
{
    // The first of each pair is the text shown, the second the letter kept as item data. The
    // defaults of a new customer and the current-account switch work with the letter.
    return {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}};
}

struct Consulta
{
    // The same key names the table row and the entry in the settings file that may replace its
    // address.
    const char *chave;
    const char *endereco;
};

const Consulta kConsultas[] = {
    {"sintegra", "http://www.sintegra.gov.br/"},
    {"receita_cnpj", "https://solucoes.receita.fazenda.gov.br/Servicos/cnpjreva/Cnpjreva_Solicitacao.asp"},
    {"correios_cep", "https://buscacepinter.correios.com.br/app/endereco/index.php"},
    {"receita_cpf", "https://servicos.receita.fazenda.gov.br/Servicos/CPF/ConsultaSituacao/ConsultaPublica.asp"},
    {"spc", "https://www.spcbrasil.org.br/"},
    {"checkcheck", "https://www.checkcheck.com.br/"},
    {"serasa", "https://www.serasa.com.br/"},
    {"boavista", "https://www.boavistaservicos.com.br/"},
};

} // namespace

QString EnderecoConsultaWeb(const QString &chave)
{
    // The built-in address is only the fallback: an entry `web/spc` in the settings file wins over
    // the `spc` row. A key found in the file alone works too, and a key found in neither place
    // gives an empty address.
    QString padrao;
    for (const Consulta &c : kConsultas)
        if (chave == QLatin1String(c.chave))
            padrao = QString::fromLatin1(c.endereco);
    QSettings ini(Settings::filePath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("web/") + chave, padrao).toString();
}

TfrmCadastroClientes::TfrmCadastroClientes(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCadastroClientes"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    resize(980, 680);
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));

    btnAlterar->setText(QStringLiteral("&Editar [F2]"));

    // The tabs come first because they create the combo boxes that the three loads below fill. The
    // state is set at the very end: stateChanged uses the personal-data tab, the date labels and
    // the credit panel, so all of them must exist by then.
    montaDetalhes();
    montaDadosPessoais();
    montaAnaliseCredito();
    montaListagem();

    setDeleteQuestion(QStringLiteral("Tem certeza que deseja excluir esse cliente?"));
    setDeletedMessage(QStringLiteral("Operação concluída com sucesso."));
    setDeleteWhileEditing(true);

    CarregaVendedores();
    CarregaRamos();
    CarregaLogradouros();

    PageControl1->setCurrentWidget(tabDetalhes);
    setState(State::Browse);
}

// ---------------------------------------------------------------- layout

void TfrmCadastroClientes::montaDetalhes()
{
    // The form scrolls down, never sideways: the window is as wide as its
    // two fields a line need (a document or a reference of 20 shows its 20
    // capitals whole, and three such fields pass a laptop's width at 12 pt).
    auto *conteudo = new QWidget;
    QScrollArea *scroll = RolagemVertical(conteudo, tabDetalhes);
    auto *lay = new QVBoxLayout(tabDetalhes);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(scroll);
    auto *grid = new QGridLayout(conteudo);

    // `row` and `col` are the layout's cursor, shared by reference with the helpers below. The
    // order of the calls is therefore the order on the screen, and moving one call shifts the
    // fields after it.
    int row = 0;
    int col = 0;
    QLabel *ultimoRotulo = nullptr;
    // Each field takes a label and an edit on the grid, two fields a line.
    constexpr int kPorLinha = 2;
    auto place = [&](const QString &label, QWidget *w, int span = 1) {
        // A wider request is cut to a full line: the notes ask for 3 and get 2.
        span = std::min(span, kPorLinha);
        // A field that does not fit in the rest of the line starts the next one. With `col` at 1
        // and a span of 2 the sum is 3, more than 2, so the second half of that line stays empty.
        if (col + span > kPorLinha) {
            col = 0;
            ++row;
        }
        auto *l = new QLabel(label, conteudo);
        l->setBuddy(w);
        ultimoRotulo = l;
        // Each position takes two grid columns, label then edit. Position 1 has its label in
        // column 2 and its edit in column 3; a span of 2 from position 0 gives the edit 2 * 2 - 1
        // = 3 columns, 1 to 3.
        grid->addWidget(l, row, col * 2);
        grid->addWidget(w, row, col * 2 + 1, 1, span * 2 - 1);
        col += span;
        if (col >= kPorLinha) {
            col = 0;
            ++row;
        }
        return l;
    };
    auto newLine = [&] {
        // At the start of a line there is nothing to close, so a call after a full line adds no
        // empty row.
        if (col != 0) {
            col = 0;
            ++row;
        }
    };
    // Creates an edit, places it and binds it to its column, with the label minus its colon as
    // caption. A `len` of 0 sets no length limit; the masked kinds (CPF, CNPJ, CEP, telephone) are
    // passed that way.
    auto edit = [&](const char *name, const QString &label, const QString &column, FieldKind kind, int len,
                    int span = 1) -> QLineEdit * {
        auto *e = new QLineEdit(conteudo);
        e->setObjectName(QString::fromLatin1(name));
        place(label, e, span);
        FieldBinding &f = bind(column, e, kind).caption(QString(label).remove(QLatin1Char(':')).trimmed());
        if (len > 0)
            f.maxLength(len);
        // A text shows what is typed in it (a document whole, a name about
        // 20 characters) at any font; a number box is sized by its kind.
        if (kind != FieldKind::Integer && kind != FieldKind::Float)
            DimensionaCaixaTexto(e);
        return e;
    };
    auto combo = [&](const char *name, const QString &label, const QString &column, FieldKind kind,
                     const QList<QPair<QString, QVariant>> &items = {}) -> QComboBox * {
        auto *c = new QComboBox(conteudo);
        c->setObjectName(QString::fromLatin1(name));
        for (const auto &i : items)
            c->addItem(i.first, i.second);
        // Qt selects the first item added to an empty combo box. Without this line a box would
        // open on "Sim" although nobody chose it.
        c->setCurrentIndex(-1);
        place(label, c);
        bind(column, c, kind).caption(QString(label).remove(QLatin1Char(':')).trimmed());
        return c;
    };
    // These values are shown but not bound to a column: mostraDatas writes them for a located
    // customer and newDefaults for a new one.
    auto dataLabel = [&](const char *name, const QString &label) {
        QLabel *v = Rotulo(conteudo, name);
        place(label, v);
        return v;
    };

    lblCodigo = Rotulo(conteudo, "lblCodigo");
    QFont negrito = lblCodigo->font();
    negrito.setBold(true);
    lblCodigo->setFont(negrito);
    place(QStringLiteral("Código:"), lblCodigo);
    lblDtCadastro = dataLabel("lblDtCadastro", QStringLiteral("Data Cadastro:"));
    lblDtPrimeiraCompra = dataLabel("lblDtPrimeiraCompra", QStringLiteral("Data Primeira Compra:"));
    lblDtUltimaCompra = dataLabel("lblDtUltimaCompra", QStringLiteral("Data Última Compra:"));
    newLine();
    edtNome = edit("edtNome", QStringLiteral("Nome / Razão Social:"), QStringLiteral("cliente"), FieldKind::Upper, 80, 2);
    edtFantasia = edit("edtFantasia", QStringLiteral("Nome Fantasia:"), QStringLiteral("fantasia"), FieldKind::Upper, 50);
    edtCpf = edit("edtCpf", QStringLiteral("CPF:"), QStringLiteral("cpf"), FieldKind::Cpf, 0);
    edtRg = edit("edtRg", QStringLiteral("RG:"), QStringLiteral("rg"), FieldKind::Upper, 20);
    {
        // Placed and bound by hand because the `edit` helper only makes plain line edits.
        auto *d = new MaskedDateEdit(conteudo);
        d->setObjectName(QStringLiteral("edtDtNascimento"));
        place(QStringLiteral("Data Nascimento:"), d);
        bind(QStringLiteral("dtnascimento"), d, FieldKind::Date).caption(QStringLiteral("Data Nascimento"));
    }
    edtCNPJ = edit("edtCNPJ", QStringLiteral("CNPJ:"), QStringLiteral("cnpj"), FieldKind::Cnpj, 0);
    edtIe = edit("edtIe", QStringLiteral("Inscrição Estadual:"), QStringLiteral("ie"), FieldKind::Upper, 25);
    newLine();

    cbxTipoLogradouro = combo("cbxTipoLogradouro", QStringLiteral("Tipo Logradouro:"), QStringLiteral("TipoLogradouro"),
                              FieldKind::Text);
    edtEndereco = edit("edtEndereco", QStringLiteral("Endereço:"), QStringLiteral("endereco"), FieldKind::Upper, 50, 2);
    edtNumero = edit("edtNumero", QStringLiteral("Número:"), QStringLiteral("numero"), FieldKind::Upper, 20);
    edit("edtComplemento", QStringLiteral("Complemento:"), QStringLiteral("complemento"), FieldKind::Upper, 70, 2);
    edit("edtBairro", QStringLiteral("Bairro:"), QStringLiteral("bairro"), FieldKind::Upper, 30);
    edtCep = edit("edtCep", QStringLiteral("CEP:"), QStringLiteral("cep"), FieldKind::Cep, 0);
    edtCodMunicipio = edit("edtCodMunicipio", QStringLiteral("Cód. Município:"), QStringLiteral("codmunicipio"),
                           FieldKind::Integer, 9);
    // The city and the state come only from the municipality.
    edtCidade = edit("edtCidade", QStringLiteral("Cidade:"), QStringLiteral("cidade"), FieldKind::Upper, 30);
    field(QStringLiteral("cidade"))->readOnly();
    edtUf = edit("edtUf", QStringLiteral("UF:"), QStringLiteral("uf"), FieldKind::Upper, 2);
    field(QStringLiteral("uf"))->readOnly();
    edtCodPais = edit("edtCodPais", QStringLiteral("Cód. País:"), QStringLiteral("codpais"), FieldKind::Integer, 9);
    edtPais = edit("edtPais", QStringLiteral("País:"), QStringLiteral("pais"), FieldKind::Upper, 20);
    edit("edtPontoReferencia", QStringLiteral("Ponto de Referência:"), QStringLiteral("PontoReferencia"),
         FieldKind::Upper, 40, 2);
    newLine();
    edtTel1 = edit("edtTel1", QStringLiteral("Telefone 1:"), QStringLiteral("tel1"), FieldKind::Telefone, 0);
    edtTel2 = edit("edtTel2", QStringLiteral("Telefone 2:"), QStringLiteral("tel2"), FieldKind::Telefone, 0);
    edit("edtTel3", QStringLiteral("Telefone 3:"), QStringLiteral("tel3"), FieldKind::Telefone, 0);
    edit("edtContato", QStringLiteral("Contato:"), QStringLiteral("contato"), FieldKind::Upper, 30);
    edit("edtTelContato", QStringLiteral("Tel. Contato:"), QStringLiteral("telcontato"), FieldKind::Telefone, 0);
    edit("edtEmail", QStringLiteral("E-mail:"), QStringLiteral("email"), FieldKind::Lower, 160);
    newLine();

    cbxVendedor = combo("cbxVendedor", QStringLiteral("Vendedor:"), QStringLiteral("CodFunc"), FieldKind::Integer);
    cbxRamo = combo("cbxRamo", QStringLiteral("Ramo de Atividade:"), QStringLiteral("CodRamo"), FieldKind::Integer);
    edtPrazo = edit("edtPrazo", QStringLiteral("Prazo:"), QStringLiteral("prazo"), FieldKind::Integer, 5);
    combo("cbxFornecedor", QStringLiteral("Fornecedor:"), QStringLiteral("fornecedor"), FieldKind::Text, simNao());
    // A whole rate up to 100: its box takes that whole, and more is refused.
    edit("edtPercICMS", QStringLiteral("% ICMS:"), QStringLiteral("PercICMS"), FieldKind::Integer, 3);
    edtReducaoIcms = edit("edtReducaoIcms", QStringLiteral("% Redução ICMS:"), QStringLiteral("reducaoicms"),
                          FieldKind::Float, 12);
    combo("cbxCredICMS", QStringLiteral("Gera Crédito:"), QStringLiteral("CredICMS"), FieldKind::Text, simNao());
    combo("cbxHabilitadoNF", QStringLiteral("Habilitado NF:"), QStringLiteral("HabilitadoNF"), FieldKind::Text,
          simNao());
    edit("edtMotivoNHabilitado", QStringLiteral("Motivo para não emissão de NF:"), QStringLiteral("MotivoNHabilitado"),
         FieldKind::Upper, 40);
    edit("edtCodPartFortes", QStringLiteral("Cód. Fortes:"), QStringLiteral("CodPartFortes"), FieldKind::Integer, 18);
    cbxContaCorrente = combo("cbxContaCorrente", QStringLiteral("Conta Corrente:"), QStringLiteral("ContaCorrente"),
                             FieldKind::Text, simNao());
    edtPrazoContaCorrente = edit("edtPrazoContaCorrente", QStringLiteral("Dias de Prazo Conta  Corrente:"),
                                 QStringLiteral("PrazoContaCorrente"), FieldKind::Integer, 5);
    // Must be read before the next field is placed, which overwrites it. The label is kept so that
    // it can be hidden and shown together with its edit.
    lblPrazoContaCorrente = ultimoRotulo;
    edtDescontoMiudeza = edit("edtDescontoMiudeza", QStringLiteral("% Desconto Miudeza:"),
                              QStringLiteral("descontomiudeza"), FieldKind::Float, 12);
    edtDescontoCorrente = edit("edtDescontoCorrente", QStringLiteral("% Desconto Corrente:"),
                               QStringLiteral("descontocorrente"), FieldKind::Float, 12);
    // Shares of a whole, 0 to 100 %: the ICMS rate of the customer's notes,
    // the reduction of their ICMS base (past 100 a return note's base and
    // ICMS would come out below zero) and what the customer's sales lines
    // take off the price (past it a line would come out below zero).
    for (const char *percentual : {"PercICMS", "reducaoicms", "descontomiudeza", "descontocorrente"})
        field(QLatin1String(percentual))->percentage();
    edtLimCred = edit("edtLimCred", QStringLiteral("Limite de Crédito Concedido:"), QStringLiteral("limcred"),
                      FieldKind::Float, 15);
    field(QStringLiteral("limcred"))->format(QStringLiteral("##,##0.00"));
    newLine();
    edtObs = new QPlainTextEdit(conteudo);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->setMaximumHeight(70);
    place(QStringLiteral("Observações:"), edtObs, 3);
    bind(QStringLiteral("obs"), edtObs, FieldKind::Text).caption(QStringLiteral("Observações"));

    // The buttons get a row of their own after the notes. The stretch goes to the row below them,
    // so spare height gathers at the bottom instead of spreading between the fields.
    montaBotoesWeb(conteudo, grid, ++row);
    grid->setRowStretch(row + 1, 1);

    // Flags of a new customer.
    field(QStringLiteral("fornecedor"))->defaultValue(QStringLiteral("N"));
    field(QStringLiteral("CredICMS"))->defaultValue(QStringLiteral("N"));
    field(QStringLiteral("HabilitadoNF"))->defaultValue(QStringLiteral("S"));
    field(QStringLiteral("ContaCorrente"))->defaultValue(QStringLiteral("N"));

    // Anything but "S", no choice included, hides the term. Hiding does not empty it, and the save
    // still turns a blank or zero term into 30, whether it is visible or not.
    connect(cbxContaCorrente, &QComboBox::currentIndexChanged, this, [this] {
        const bool sim = cbxContaCorrente->currentData().toString() == QLatin1String("S");
        lblPrazoContaCorrente->setVisible(sim);
        edtPrazoContaCorrente->setVisible(sim);
    });
    // The combo box was set to no choice before the connection was made, so no signal produces
    // this first state.
    lblPrazoContaCorrente->setVisible(false);
    edtPrazoContaCorrente->setVisible(false);

    // Exits. A move to "Cancelar" drops the edit: nothing to check.
    auto saida = [this](QWidget *campo, std::function<void(QWidget *)> f) {
        // Wraps a check so that it runs only while a record is being edited. `f` is copied into
        // the callback, which is still needed long after this method has returned.
        AoSairDoCampo(campo, [this, f](QWidget *proximo) {
            if (state() == State::Browse || proximo == btnCancelar)
                return;
            f(proximo);
        });
    };
    // Each check gets the widget that receives the focus next; only the municipality check looks
    // at it.
    saida(edtCpf, [this](QWidget *) { edtCpfExit(); });
    saida(edtCNPJ, [this](QWidget *) { edtCNPJExit(); });
    saida(edtIe, [this](QWidget *) { edtIeExit(); });
    saida(edtCodMunicipio, [this](QWidget *proximo) {
        // "Salvar" runs the lookup itself for a short code: asked once, not twice.
        if (proximo == btnSalvar && ContaCaracteres(edtCodMunicipio->text().trimmed()) < 5)
            return;
        edtCodMunicipioExit();
    });
    saida(edtCodPais, [this](QWidget *) { edtCodPaisExit(); });
    saida(edtPais, [this](QWidget *) { edtPaisExit(); });
    saida(edtPrazo, [this](QWidget *) { edtPaisExit(); });
    saida(edtPrazoContaCorrente, [this](QWidget *) { edtPrazoContaCorrenteExit(); });
    for (QLineEdit *e : {edtReducaoIcms, edtLimCred, edtDescontoMiudeza, edtDescontoCorrente})
        saida(e, [e](QWidget *) { zeroSeVazio(e); });

    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        MenuAcoesPrincipal(this, tabDetalhes, p, {QStringLiteral("CadRamosAtiv")});
    });
}

void TfrmCadastroClientes::montaBotoesWeb(QWidget *parent, QGridLayout *grid, int row)
{
    auto *caixa = new QGroupBox(QStringLiteral("Consultas"), parent);
    auto *lay = new QHBoxLayout(caixa);
    // Buttons appear in the order of the calls; an empty hint leaves the button without a tooltip.
    auto botao = [&](const char *name, const QString &text, const QString &hint) {
        QPushButton *b = CriaBotao(caixa, name, text);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        lay->addWidget(b);
        return b;
    };
    btnSiteSintegra = botao("btnSiteSintegra", QStringLiteral("SINTEGRA / Receita"),
                            QStringLiteral("Consulta no site do SINTEGRA ou da Receita Federal (CNPJ)"));
    SpeedButton1 = botao("SpeedButton1", QStringLiteral("CEP"), QStringLiteral("Busca de endereço e CEP nos Correios"));
    SpeedButton2 = botao("SpeedButton2", QStringLiteral("CPF"),
                         QStringLiteral("Consulta pública do CPF na Receita Federal"));
    btnSPC = botao("btnSPC", QStringLiteral("SPC"), {});
    SpeedButton3 = botao("SpeedButton3", QStringLiteral("Check Check"), {});
    SpeedButton4 = botao("SpeedButton4", QStringLiteral("SERASA"), {});
    SpeedButton5 = botao("SpeedButton5", QStringLiteral("Boa Vista"), {});
    // The stretch parts the web lookups on the left from the two buttons that open other screens
    // of the program.
    lay->addStretch(1);
    SpeedButton8 = botao("SpeedButton8", QStringLiteral("Ficha de Cliente"), {});
    SpeedButton6 = botao("SpeedButton6", QStringLiteral("Traçar Mapa"), {});
    grid->addWidget(caixa, row, 0, 1, 6);

    // This button first asks which of two sites is wanted. The web buttons below go straight to
    // abreSite, and their keys must match a row of kConsultas or an entry in the settings file, or
    // the address comes out empty.
    connect(btnSiteSintegra, &QPushButton::clicked, this, [this] { btnSiteSintegraClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { abreSite(QStringLiteral("correios_cep")); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { abreSite(QStringLiteral("receita_cpf")); });
    connect(btnSPC, &QPushButton::clicked, this, [this] { abreSite(QStringLiteral("spc")); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { abreSite(QStringLiteral("checkcheck")); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { abreSite(QStringLiteral("serasa")); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { abreSite(QStringLiteral("boavista")); });
    connect(SpeedButton8, &QPushButton::clicked, this, [this] { AbreFichaCliente(); });
    connect(SpeedButton6, &QPushButton::clicked, this, [this] { AbreMapaCliente(); });
}

void TfrmCadastroClientes::montaDadosPessoais()
{
    tabDadosPessoais = new QWidget(PageControl1);
    tabDadosPessoais->setObjectName(QStringLiteral("tabDadosPessoais"));
    auto *grid = new QGridLayout(tabDadosPessoais);
    // Counts the fields placed so far, two to a line: the row is n / 2 and the label's column (n %
    // 2) * 2. The sixth field, "Empresa", has n = 5 and lands in row 2 with its label in column 2
    // and its edit in column 3.
    int n = 0;
    auto edit = [&](const char *name, const QString &label, const QString &column, FieldKind kind, int len) {
        auto *e = new QLineEdit(tabDadosPessoais);
        e->setObjectName(QString::fromLatin1(name));
        const int row = n / 2;
        const int col = (n % 2) * 2;
        ++n;
        grid->addWidget(new QLabel(label, tabDadosPessoais), row, col);
        grid->addWidget(e, row, col + 1);
        FieldBinding &f = bind(column, e, kind).caption(QString(label).remove(QLatin1Char(':')).trimmed());
        if (len > 0)
            f.maxLength(len);
        // Amounts take a format with two decimals and skip the sizing that the text fields get.
        if (kind == FieldKind::Float)
            f.format(QStringLiteral("##,##0.00"));
        // As on the first tab: a text shows what is typed in it (a type of
        // account's 20 capitals whole) at any font.
        else
            DimensionaCaixaTexto(e);
    };
    edit("edtMae", QStringLiteral("Mãe:"), QStringLiteral("mae"), FieldKind::Upper, 80);
    edit("edtPai", QStringLiteral("Pai:"), QStringLiteral("pai"), FieldKind::Upper, 80);
    edit("edtNaturalidade", QStringLiteral("Naturalidade:"), QStringLiteral("naturalidade"), FieldKind::Upper, 80);
    edit("edtTipoResidencia", QStringLiteral("Tipo de Residência:"), QStringLiteral("tipoResidencia"),
         FieldKind::Upper, 40);
    edit("edtTempoResidencia", QStringLiteral("Tempo de Residência:"), QStringLiteral("tempoResidencia"),
         FieldKind::Upper, 40);
    edit("edtEmpresa", QStringLiteral("Empresa:"), QStringLiteral("empresa"), FieldKind::Upper, 50);
    edit("edtEndEmpresa", QStringLiteral("Endereço da Empresa:"), QStringLiteral("endEmpresa"), FieldKind::Upper, 80);
    edit("edtFoneEmpresa", QStringLiteral("Telefone da Empresa:"), QStringLiteral("foneEmpresa"), FieldKind::Telefone,
         0);
    edit("edtCargo", QStringLiteral("Cargo:"), QStringLiteral("cargo"), FieldKind::Upper, 50);
    edit("edtRenda", QStringLiteral("Renda:"), QStringLiteral("renda"), FieldKind::Float, 15);
    edit("edtConjuge", QStringLiteral("Cônjuge:"), QStringLiteral("conjuge"), FieldKind::Upper, 80);
    edit("edtEmpresaConjuge", QStringLiteral("Empresa do Cônjuge:"), QStringLiteral("empresaconjuge"),
         FieldKind::Upper, 50);
    edit("edtTelTrabConjuge", QStringLiteral("Tel. Trabalho Cônjuge:"), QStringLiteral("teltrabconjuge"),
         FieldKind::Telefone, 0);
    edit("edtCargoConjuge", QStringLiteral("Cargo do Cônjuge:"), QStringLiteral("cargoConjuge"), FieldKind::Upper, 50);
    edit("edtRendaConjuge", QStringLiteral("Renda do Cônjuge:"), QStringLiteral("RedaConjuge"), FieldKind::Float, 15);
    edit("edtReferencia1", QStringLiteral("Referência 1:"), QStringLiteral("referencia1"), FieldKind::Upper, 80);
    edit("edtTelRef1", QStringLiteral("Tel. Referência 1:"), QStringLiteral("telref1"), FieldKind::Telefone, 0);
    edit("edtEndRef1", QStringLiteral("Endereço Referência 1:"), QStringLiteral("endRef1"), FieldKind::Upper, 80);
    edit("edtReferencia2", QStringLiteral("Referência 2:"), QStringLiteral("referencia2"), FieldKind::Upper, 80);
    edit("edtTelRef2", QStringLiteral("Tel. Referência 2:"), QStringLiteral("telref2"), FieldKind::Telefone, 0);
    edit("edtEndRef2", QStringLiteral("Endereço Referência 2:"), QStringLiteral("endRef2"), FieldKind::Upper, 80);
    edit("edtBanco1", QStringLiteral("Banco:"), QStringLiteral("banco1"), FieldKind::Upper, 50);
    edit("edtAgencia1", QStringLiteral("Agência:"), QStringLiteral("agencia1"), FieldKind::Upper, 10);
    edit("edtConta1", QStringLiteral("Conta:"), QStringLiteral("conta1"), FieldKind::Upper, 10);
    edit("edtTipoConta1", QStringLiteral("Tipo de Conta:"), QStringLiteral("tipoconta1"), FieldKind::Upper, 20);
    edit("edtEmpresa1", QStringLiteral("Ref. Comercial 1:"), QStringLiteral("empresa1"), FieldKind::Upper, 50);
    edit("edtFoneEmpresa1", QStringLiteral("Tel. Ref. Comercial 1:"), QStringLiteral("foneEmpresa1"),
         FieldKind::Telefone, 0);
    edit("edtEmpresa2", QStringLiteral("Ref. Comercial 2:"), QStringLiteral("empresa2"), FieldKind::Upper, 50);
    edit("edtFoneEmpresa2", QStringLiteral("Tel. Ref. Comercial 2:"), QStringLiteral("foneEmpresa2"),
         FieldKind::Telefone, 0);
    edit("edtSituacaoSpc", QStringLiteral("Situação no SPC:"), QStringLiteral("situacaospc"), FieldKind::Upper, 40);
    {
        // The date box takes its position from the same counter and advances it, so that the
        // approver's name lands beside it on the same line.
        auto *d = new MaskedDateEdit(tabDadosPessoais);
        d->setObjectName(QStringLiteral("edtAprovacao"));
        const int row = n / 2;
        const int col = (n % 2) * 2;
        ++n;
        grid->addWidget(new QLabel(QStringLiteral("Aprovação:"), tabDadosPessoais), row, col);
        grid->addWidget(d, row, col + 1);
        bind(QStringLiteral("Aprovacao"), d, FieldKind::Date).caption(QStringLiteral("Aprovação"));
    }
    edit("edtPessoaAprovacao", QStringLiteral("Aprovado por:"), QStringLiteral("pessoaAprovacao"), FieldKind::Upper,
         25);
    // After 32 fields the last used row is 15 and the stretch goes to row 17, which keeps the
    // fields together at the top.
    grid->setRowStretch(n / 2 + 1, 1);
    // Goes in just before the list tab. The credit tab is inserted the same way afterwards and so
    // ends up between this one and the list.
    PageControl1->insertTab(PageControl1->indexOf(tabListagem), tabDadosPessoais, QStringLiteral("Dados Pessoais"));
}

void TfrmCadastroClientes::montaAnaliseCredito()
{
    tabAnaliseCredito = new QWidget(PageControl1);
    tabAnaliseCredito->setObjectName(QStringLiteral("tabAnaliseCredito"));
    auto *lay = new QVBoxLayout(tabAnaliseCredito);
    auto *topo = new QHBoxLayout;
    sbFiaCliente = CriaBotao(tabAnaliseCredito, "sbFiaCliente", QStringLiteral("Ficha de Cliente"));
    // Stays off until the panel signals that a customer has been loaded; limpaAnalise switches it
    // off again when the panel is emptied.
    sbFiaCliente->setEnabled(false);
    topo->addStretch(1);
    topo->addWidget(sbFiaCliente);
    lay->addLayout(topo);
    layAnaliseCredito = new QVBoxLayout;
    layAnaliseCredito->setObjectName(QStringLiteral("layAnaliseCredito"));
    lay->addLayout(layAnaliseCredito, 1);
    painelAnalise = new PainelAnaliseCredito(tabAnaliseCredito);
    painelAnalise->setObjectName(QStringLiteral("painelAnalise"));
    layAnaliseCredito->addWidget(painelAnalise);
    PageControl1->insertTab(PageControl1->indexOf(tabListagem), tabAnaliseCredito,
                            QStringLiteral("Análise de Crédito"));

    connect(painelAnalise, &PainelAnaliseCredito::carregado, this, [this] { sbFiaCliente->setEnabled(true); });
    connect(sbFiaCliente, &QPushButton::clicked, this, [this] { AbreFichaCliente(); });
}

void TfrmCadastroClientes::montaListagem()
{
    addListColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addListColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addListColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    addListColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    addListColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"));
    addListColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    addListColumn(QStringLiteral("cep"), QStringLiteral("Cep"));
    addListColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    addListColumn(QStringLiteral("tel1"), QStringLiteral("Telefone1"));
    addListColumn(QStringLiteral("tel2"), QStringLiteral("Telefone2"));
    addListColumn(QStringLiteral("tel3"), QStringLiteral("Telefone3"));
    addListColumn(QStringLiteral("dtnascimento"), QStringLiteral("Dt.Nascimento"));
    addListColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    addListColumn(QStringLiteral("pai"), QStringLiteral("Pai"));
    addListColumn(QStringLiteral("mae"), QStringLiteral("Mãe"));
    // A formatted CPF ("000.000.000-00") is read whole, whatever rows a page holds.
    QTableView *grade = list()->DBGrid1;
    const int colunaCpf = list()->columnIndex(QStringLiteral("cpf"));
    // Only ever widens the column, so a larger width is kept. The needed width is measured in the
    // grid's own font, with 16 pixels to spare, and it is checked now and after each reset of the
    // model.
    auto larguraCpf = [grade, colunaCpf] {
        const int precisa = grade->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000-00")) + 16;
        if (grade->columnWidth(colunaCpf) < precisa)
            grade->setColumnWidth(colunaCpf, precisa);
    };
    larguraCpf();
    // With the grid as context object the connection ends when the grid does, so the captured
    // pointer is not used after that.
    connect(grade->model(), &QAbstractItemModel::modelReset, grade, larguraCpf);

    struct Filtro
    {
        // `radio` is the object name of the button, `coluna` the column searched, `ordem` the sort
        // order and `tambem` further columns to search: the telephone filter covers `tel1` and
        // also `tel2`.
        const char *radio;
        QString caption, coluna, prompt, ordem;
        QStringList tambem;
    };
    const QList<Filtro> filtros = {
        {"rbCliente", QStringLiteral("Cliente"), QStringLiteral("cliente"), QStringLiteral("Digite o nome do Cliente:"),
         QStringLiteral("cliente"), {}},
        {"rbCpf", QStringLiteral("CPF"), QStringLiteral("cpf"), QStringLiteral("Digite o CPF do Cliente:"),
         QStringLiteral("cliente"), {}},
        {"rbRg", QStringLiteral("RG"), QStringLiteral("rg"), QStringLiteral("Digite o RG do Cliente:"),
         QStringLiteral("cliente"), {}},
        {"rbCnpj", QStringLiteral("CNPJ"), QStringLiteral("cnpj"), QStringLiteral("Digite o CNPJ do Cliente:"),
         QStringLiteral("cliente"), {}},
        {"rbIe", QStringLiteral("IE"), QStringLiteral("ie"), QStringLiteral("Digite o Inscrição Estadual do Cliente:"),
         QStringLiteral("cliente"), {}},
        {"rbFantasia", QStringLiteral("Fantasia"), QStringLiteral("fantasia"),
         QStringLiteral("Digite a Razão Social do Cliente:"), QStringLiteral("fantasia"), {}},
        {"rbTelefone", QStringLiteral("Telefone"), QStringLiteral("tel1"), QStringLiteral("Digite telefone do Cliente:"),
         QStringLiteral("tel1"), {QStringLiteral("tel2")}},
        {"rbCodigo", QStringLiteral("Código"), QStringLiteral("codcli"), QStringLiteral("Digite o Código do Cliente:"),
         QStringLiteral("codcli"), {}},
    };

    rgFiltros = new QGroupBox(QStringLiteral("Filtros"), tabListagem);
    rgFiltros->setObjectName(QStringLiteral("rgFiltros"));
    grpFiltros = new QButtonGroup(this);
    auto *lay = new QHBoxLayout(rgFiltros);
    // The position in the table doubles as the button's id, which is how the click handler finds
    // its filter again. A new filter therefore needs only a new row in the table.
    for (int i = 0; i < filtros.size(); ++i) {
        const Filtro &f = filtros.at(i);
        list()->addSearchColumn(f.coluna, f.caption, f.prompt, f.ordem, f.tambem);
        auto *rb = new QRadioButton(f.caption, rgFiltros);
        rb->setObjectName(QString::fromLatin1(f.radio));
        grpFiltros->addButton(rb, i);
        lay->addWidget(rb);
    }
    lay->addStretch(1);
    cbxPesquisa->setVisible(false);   // the radio group chooses
    // Checking a button from code does not raise idClicked, so the focus does not jump to the
    // search box while the form is being built.
    grpFiltros->button(0)->setChecked(true);
    // The table is copied into the handler because the local one is gone once this method returns.
    connect(grpFiltros, &QButtonGroup::idClicked, this, [this, filtros](int id) {
        list()->setSearchColumn(filtros.at(id).coluna);
        edtPesquisa->setFocus();
    });
    // Only a vertical box layout can take the filters as its first entry; with another kind of
    // layout they are not inserted.
    if (auto *l = qobject_cast<QVBoxLayout *>(tabListagem->layout()))
        l->insertWidget(0, rgFiltros);

    // A double click also loads the credit analysis (Enter only locates).
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { listaDuplaClique(); });
}

// ---------------------------------------------------------------- lookups

void TfrmCadastroClientes::carregaCombo(QComboBox *combo, const QString &sql, const QString &nomeSql)
{
    // Refills the box while keeping its choice. `sql` must give the code in its first column and
    // the text in its second; `nomeSql` takes a code and gives its name. The choice has to be read
    // before the box is cleared.
    const QVariant atual = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
    // Clearing and filling would otherwise signal changes of choice that nobody made. The block
    // ends when the method returns, also after an error.
    const QSignalBlocker block(combo);
    combo->clear();
    try {
        for (const QSqlRecord &r : Db::rows(sql))
            combo->addItem(r.value(1).toString(), r.value(0));
        if (atual.isValid() && !atual.isNull()) {
            int i = -1;
            // Compared as text because the stored code and the listed one can differ in type: the
            // street types, for one, are listed as CHAR.
            for (int k = 0; k < combo->count() && i < 0; ++k)
                if (combo->itemData(k).toString() == atual.toString())
                    i = k;
            if (i < 0) {
                // A stored code the list no longer offers stays chosen, so a save keeps it.
                const QVariant nome = Db::scalar(nomeSql, {atual});
                // When the name is missing or null, the code itself is shown, so the entry is
                // never blank.
                combo->addItem(nome.isValid() && !nome.isNull() ? nome.toString() : atual.toString(), atual);
                i = combo->count() - 1;
            }
            combo->setCurrentIndex(i);
        } else {
            // Takes back the selection Qt makes when the first item enters an empty box, so that
            // no choice stays no choice.
            combo->setCurrentIndex(-1);
        }
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
}

void TfrmCadastroClientes::CarregaVendedores()
{
    // The list offers only employees who earn commission, under their nickname or, where that is
    // null, their name. The second query has no such condition, so it still names a seller who has
    // since dropped off the list.
    carregaCombo(cbxVendedor,
                 QStringLiteral("select codfunc,ifnull(apelido,nome) nome2 from cadfunc "
                                "where length(ifnull(apelido,nome))>1 and recebecomissao='S' order by nome2"),
                 QStringLiteral("select ifnull(apelido,nome) from cadfunc where codfunc=?"));
}

void TfrmCadastroClientes::CarregaRamos()
{
    carregaCombo(cbxRamo, QStringLiteral("select CodRamo, Ramo from cadramosativ order by Ramo"),
                 QStringLiteral("select Ramo from cadramosativ where CodRamo=?"));
}

void TfrmCadastroClientes::CarregaLogradouros()
{
    // The codes are read as text to suit the field, which is bound as text.
    carregaCombo(cbxTipoLogradouro,
                 QStringLiteral("select CAST(CodLogradouro AS CHAR), Logradouro from tipologradouro order by Logradouro"),
                 QStringLiteral("select Logradouro from tipologradouro where CodLogradouro=?"));
}

// ---------------------------------------------------------------- states

void TfrmCadastroClientes::stateChanged()
{
    const bool browse = state() == State::Browse;
    // The personal data can be opened only while a record is being created or edited.
    PageControl1->setTabEnabled(PageControl1->indexOf(tabDadosPessoais), !browse);
    // With no row to show, what belonged to the last customer must go. When there is a row,
    // afterLocate fills in the same items.
    if (browse && !hasCurrentRow()) {
        lblCodigo->clear();
        mostraDatas();
        limpaAnalise();
    }
}

void TfrmCadastroClientes::mostraCodigoEsperado()
{
    try {
        // Only a forecast for the label: after 41 it shows 42, and an empty table gives 1. Nothing
        // is reserved, so another workstation may take the number first; afterLocate later shows
        // the key the row really has.
        const auto r = Db::first(QStringLiteral("select codcli+1 ultimo from cadcliente order by codcli desc limit 1"));
        lblCodigo->setText(r ? r->value(0).toString() : QStringLiteral("1"));
    } catch (const Db::Error &e) {
        lblCodigo->clear();
        Dialogs::error(e.message());
    }
}

void TfrmCadastroClientes::mostraDatas()
{
    // Without a current row the text is empty. A null date also comes out empty, since an invalid
    // QDate converts to an empty string.
    auto data = [this](const char *coluna) {
        if (!hasCurrentRow())
            return QString();
        return currentRecord().value(QLatin1String(coluna)).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    lblDtCadastro->setText(data("dtcadastro"));
    lblDtPrimeiraCompra->setText(data("dtprimeiroservico"));
    lblDtUltimaCompra->setText(data("dtultvisita"));
}

void TfrmCadastroClientes::afterLocate()
{
    lblCodigo->setText(currentKey().toString());
    mostraDatas();
    // A stored code the current list does not offer (a seller who no longer
    // earns commission) is put back in its box, so a save keeps it.
    const QSqlRecord &r = currentRecord();
    // Pairs each box with its column and the method that reloads it, so that the loop can treat
    // the three alike.
    const QList<std::tuple<QComboBox *, const char *, void (TfrmCadastroClientes::*)()>> caixas = {
        {cbxVendedor, "CodFunc", &TfrmCadastroClientes::CarregaVendedores},
        {cbxRamo, "CodRamo", &TfrmCadastroClientes::CarregaRamos},
        {cbxTipoLogradouro, "TipoLogradouro", &TfrmCadastroClientes::CarregaLogradouros},
    };
    for (const auto &[caixa, coluna, recarrega] : caixas) {
        const QVariant v = r.value(QLatin1String(coluna));
        // Nothing to restore when no code is stored, or when the box already found it in its list.
        if (v.isNull() || caixa->currentIndex() >= 0)
            continue;
        // A nameless item carries the code just long enough for carregaCombo to read it as the
        // current choice. The reload then clears the box and puts the code back with its proper
        // name.
        caixa->addItem(QString(), v);
        caixa->setCurrentIndex(caixa->count() - 1);
        (this->*recarrega)();
    }
    // The analysis belongs to the customer it was loaded for; read again
    // for that customer (a saved limit changes the balance), else emptied.
    if (painelAnalise->codcli() != 0 && painelAnalise->codcli() == currentKey().toInt())
        listaDuplaClique();
    else
        limpaAnalise();
}

void TfrmCadastroClientes::listaDuplaClique()
{
    if (!hasCurrentRow())
        return;
    // Reads the analysis afresh on each call. It serves the double click on the list and also
    // afterLocate, which uses it to refresh a customer already shown in the panel.
    try {
        painelAnalise->carrega(currentKey().toInt());
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
}

void TfrmCadastroClientes::limpaAnalise()
{
    // Panel and button change together, so the card is not offered from this tab while no analysis
    // is shown.
    painelAnalise->limpa();
    sbFiaCliente->setEnabled(false);
}

// ---------------------------------------------------------------- buttons

void TfrmCadastroClientes::btnNovoClick()
{
    if (!btnNovo->isEnabled())
        return;
    // Set before the base form starts the record, because the field checks read it. With 1,
    // outroClienteCom compares against every stored customer.
    m_modo = 1;
    RegisterForm::btnNovoClick();
    // If the base form did not enter the new record, neither the expected code nor the question
    // below applies.
    if (state() != State::New)
        return;
    mostraCodigoEsperado();
    // The answer opens either the CPF or the CNPJ with the state registration, and puts the focus
    // there. From then on the exits of the CPF and CNPJ boxes open or close each other by what has
    // been typed.
    if (Dialogs::question(QStringLiteral("Esse cliente é PESSOA FÍSICA?"), QStringLiteral("Atenção"))) {
        edtCpf->setEnabled(true);
        edtCNPJ->setEnabled(false);
        edtIe->setEnabled(false);
        edtCpf->setFocus();
    } else {
        edtCNPJ->setEnabled(true);
        edtIe->setEnabled(true);
        edtCpf->setEnabled(false);
        edtRg->setEnabled(false);
        edtCNPJ->setFocus();
    }
}

void TfrmCadastroClientes::newDefaults()
{
    // These columns have no edit box on the form, so their values are set directly as column
    // values.
    setColumnValue(QStringLiteral("dtcadastro"), Clock::today());
    setColumnValue(QStringLiteral("usuario"), Session::NomeUsuario);
    // A missing user code is passed as a null integer, not as an empty text.
    setColumnValue(QStringLiteral("codusuario"),
                   Session::CodUsuario.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(Session::CodUsuario));
    setColumnValue(QStringLiteral("periodicidade"), 30);
    edtCep->setText(kCepVazio);
    // The telephones are reached through their bindings because two of them, `tel3` and
    // `telcontato`, were created without keeping a pointer to the edit.
    for (const char *tel : {"tel1", "tel2", "tel3", "telcontato"})
        field(QLatin1String(tel))->lineEdit()->setText(kTelefoneVazio);
    edtDescontoMiudeza->setText(QStringLiteral("0"));
    edtDescontoCorrente->setText(QStringLiteral("0"));
    lblDtCadastro->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    lblDtPrimeiraCompra->clear();
    lblDtUltimaCompra->clear();
}

void TfrmCadastroClientes::btnAlterarClick()
{
    if (!btnAlterar->isEnabled())
        return;
    // From here on outroClienteCom leaves the current row out. Otherwise a customer saved with an
    // unchanged CPF would be reported as a duplicate of itself.
    m_modo = 2;
    RegisterForm::btnAlterarClick();
    if (state() == State::Edit) {
        PageControl1->setCurrentWidget(tabDetalhes);
        edtNome->setFocus();
    }
}

bool TfrmCadastroClientes::btnSalvarClick()
{
    if (!btnSalvar->isEnabled() || state() == State::Browse)
        return false;
    // Saving from the keyboard leaves the field being typed: its check runs first.
    QWidget *f = focusWidget();
    // Only the document fields are checked here. The defaults of the other fields follow in
    // beforeSave, and the duplicate search is repeated for all three documents in beforeWrite.
    if (f == edtCpf)
        edtCpfExit();
    else if (f == edtCNPJ)
        edtCNPJExit();
    else if (f == edtIe)
        edtIeExit();
    // The check just run may have turned Save off, for a duplicate or for a CPF the user wants to
    // type after all; the save must then stop.
    if (!btnSalvar->isEnabled())
        return false;
    // A code shorter than five characters ends this save in any case. The lookup runs, fills the
    // boxes or offers the search, and the user then saves again: "123" is looked up but not stored
    // by this click.
    if (ContaCaracteres(edtCodMunicipio->text().trimmed()) < 5) {
        edtCodMunicipioExit();
        return false;
    }
    return RegisterForm::btnSalvarClick();
}

void TfrmCadastroClientes::aplicaPadroesDeSaida()
{
    // Each of these replaces only a blank value or, for the term, also a zero, so running them
    // again after the field exits changes nothing.
    edtCodPaisExit();
    edtPaisExit();
    edtPrazoContaCorrenteExit();
    for (QLineEdit *e : {edtReducaoIcms, edtLimCred, edtDescontoMiudeza, edtDescontoCorrente})
        zeroSeVazio(e);
}

bool TfrmCadastroClientes::beforeSave()
{
    // The defaults the exits give, also for the fields never visited.
    aplicaPadroesDeSaida();
    // City and state come from the municipality code: a record stored
    // before they did takes them now, so that the code and the state agree.
    bool ok = false;
    // `ok` turns false for text that is not a number, and the lookup is skipped. A code that is
    // not found leaves the boxes as they are. In both cases MunicipioValido still decides whether
    // the save goes on.
    const qint64 codigo = edtCodMunicipio->text().trimmed().toLongLong(&ok);
    if (ok)
        if (const auto m = Db::first(kSqlMunicipio, {codigo}))
            PreencheMunicipio(*m);
    return MunicipioValido(this, QStringLiteral("codmunicipio"));
}

bool TfrmCadastroClientes::beforeWrite()
{
    // Again inside the save: another workstation may have stored the same
    // document since the field was left. The unique keys stay the backstop.
    for (const DocumentoUnico &d : kDocumentosUnicos) {
        const QString coluna = QString::fromLatin1(d.coluna);
        // An empty document matches nobody, so a customer without a CPF or CNPJ passes. A database
        // error is not caught here and goes up to the caller.
        if (outroClienteCom(coluna, field(coluna)->value().toString())) {
            Dialogs::warning(QString::fromUtf8(d.mensagem), QStringLiteral("Atenção"));
            return false;
        }
    }
    return true;
}

bool TfrmCadastroClientes::saveRefused(const Db::Error &e)
{
    // Recognises the broken key by its name and shows the same message as the earlier checks. True
    // means the user has been told; false leaves every other error to the caller.
    for (const DocumentoUnico &d : kDocumentosUnicos)
        if (e.isDuplicateKey(QString::fromLatin1(d.chave))) {
            Dialogs::warning(QString::fromUtf8(d.mensagem), QStringLiteral("Atenção"));
            return true;
        }
    return false;
}

bool TfrmCadastroClientes::beforeDelete()
{
    // Set on entry, before anything can refuse, so that btnExcluirClick can tell a refusal made
    // here from a question answered "No".
    m_confirmouExclusao = true;
    struct Vinculo
    {
        const char *sql;
        const char *mensagem;
    };
    static const Vinculo vinculos[] = {
        {"select 1 from pedido where codcli=? limit 1",
         "Não posso excluir esse cliente pelo fato de existirem pedidos de vendas no código dele."},
        {"select 1 from contasreceber where codcli=? limit 1",
         "Não posso excluir esse cliente pelo fato de existirem contas a receber no código dele."},
        {"select 1 from nfsaidas where codcli=? limit 1",
         "Não posso excluir esse cliente pelo fato de existirem notas fiscais no código dele."},
    };
    // Orders, receivables and invoices are asked in turn, and the first hit refuses the deletion
    // with its own message. A failed query refuses too, since it is then unknown whether such rows
    // exist.
    try {
        for (const Vinculo &v : vinculos)
            if (Db::first(QString::fromUtf8(v.sql), {currentKey()})) {
                Dialogs::error(QString::fromUtf8(v.mensagem), QStringLiteral("Atenção"));
                return false;
            }
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;
    }
    return true;
}

bool TfrmCadastroClientes::btnExcluirClick()
{
    if (!btnExcluir->isEnabled() || !hasCurrentRow())
        return false;
    // Cleared before each attempt. A false result from the base form can mean either a "No" or a
    // refusal by beforeDelete, and only this flag separates them; a refusal has already shown its
    // own message.
    m_confirmouExclusao = false;
    if (RegisterForm::btnExcluirClick())
        return true;
    if (!m_confirmouExclusao) {   // answered No
        btnCancelarClick();
        Dialogs::information(QStringLiteral("Operação abortada com sucesso."));
    }
    return false;
}

// ---------------------------------------------------------------- exits


bool TfrmCadastroClientes::outroClienteCom(const QString &column, const QString &value)
{
    // `column` is one of cpf, cnpj, ie (fixed in this file); compared as the
    // unique key compares them.
    const QString limpo = documentoLimpo(value);
    // A blank document is not looked up, so customers without one are not taken for duplicates of
    // each other.
    if (limpo.isEmpty())
        return false;
    // A column name cannot be a bound parameter, so it is put into the text, quoted: `cpf` becomes
    // `cpf_limpo`. The document itself is passed as a parameter.
    QString sql = QStringLiteral("select 1 from cadcliente where %1=?").arg(Db::quoted(column + QStringLiteral("_limpo")));
    QVariantList values{limpo};
    // When editing, the customer's own row is left out. A new record has no row of its own yet, so
    // the whole table counts.
    if (m_modo == 2 && hasCurrentRow()) {
        sql += QStringLiteral(" and codcli<>?");
        values << currentKey();
    }
    sql += QStringLiteral(" limit 1");
    return Db::first(sql, values).has_value();
}

void TfrmCadastroClientes::volta(QLineEdit *campo)
{
    // The callback declines once the edit has ended. Otherwise it brings the first tab to the
    // front, because the document boxes are there and a box on a hidden tab cannot take the focus.
    VoltaAoCampo(campo, [this] {
        if (state() == State::Browse)
            return false;
        PageControl1->setCurrentWidget(tabDetalhes);
        return true;
    });
}

bool TfrmCadastroClientes::checaDuplicado(const QString &column, const QString &value)
{
    try {
        // A duplicate turns Save off and gives false; a search without a hit turns it on and gives
        // true. A failed query also gives false but leaves the button as it was, since it has
        // shown nothing either way.
        if (outroClienteCom(column, value)) {
            Dialogs::warning(mensagemDuplicado(column), QStringLiteral("Atenção"));
            btnSalvar->setEnabled(false);
            return false;
        }
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;
    }
    btnSalvar->setEnabled(true);
    return true;
}

void TfrmCadastroClientes::edtCpfExit()
{
    // A wrong CPF can be corrected or dropped. Going back ends the check here; a dropped one is
    // cleared and then handled below as if it had never been typed.
    if (cpfDigitado(edtCpf) && !ValidaCPF(edtCpf->text())) {
        if (Dialogs::question(QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?"),
                              QStringLiteral("Atenção"))) {
            volta(edtCpf);
            return;
        }
        edtCpf->clear();
    }
    // Eight characters or more close the CNPJ box: "123.456.7" has 7 and leaves it open,
    // "123.456.78" has 8 and closes it. Clearing the CPF opens it again.
    edtCNPJ->setEnabled(digitos(edtCpf->text()) < 8);
    if (!cpfDigitado(edtCpf)) {
        if (Dialogs::question(QStringLiteral(
                "Não foi digitado valores no campo de CPF deseja cadastrar o cliente mesmo assim?"))) {
            // "Yes" accepts a customer without a CPF and also lifts a block left by an earlier
            // check of this field.
            btnSalvar->setEnabled(true);
            return;
        }
        // No blank CPF is a duplicate of another: the person wants one typed.
        btnSalvar->setEnabled(false);
        volta(edtCpf);
        return;
    }
    if (!checaDuplicado(QStringLiteral("cpf"), edtCpf->text()))
        return;
    // A new customer starts with the empty postal code (one already typed stays).
    if (m_modo == 1 && TextoMascaradoVazio(edtCep))
        edtCep->setText(kCepVazio);
}

void TfrmCadastroClientes::edtCNPJExit()
{
    const bool digitado = !TextoMascaradoVazio(edtCNPJ);
    // Works like the CPF check, with one difference: a blank CNPJ, or a wrong one that was
    // dropped, is accepted without a further question.
    if (digitado && !ValidaCNPJ(edtCNPJ->text())) {
        if (Dialogs::question(QStringLiteral("O CNPJ informado está incorreto. Deseja corrigi-lo agora?"),
                              QStringLiteral("Atenção"))) {
            volta(edtCNPJ);
            return;
        }
        edtCNPJ->clear();
    }
    // The mirror of the rule in edtCpfExit, with the same limit of eight. Letters count as well,
    // as a CNPJ may contain them.
    edtCpf->setEnabled(digitos(edtCNPJ->text()) < 8);
    // A blank CNPJ is no document: it matches nobody.
    if (TextoMascaradoVazio(edtCNPJ)) {
        btnSalvar->setEnabled(true);
        return;
    }
    checaDuplicado(QStringLiteral("cnpj"), edtCNPJ->text());
}

void TfrmCadastroClientes::edtIeExit()
{
    // The state registration is not tested for its form, only for duplicates, and an empty one is
    // not looked up.
    if (edtIe->text().isEmpty())
        return;
    checaDuplicado(QStringLiteral("ie"), edtIe->text());
}

void TfrmCadastroClientes::PreencheMunicipio(const QSqlRecord &m)
{
    // Two municipality names are longer than the customer's city column: the
    // code is what invoices use, the name is kept as far as it fits.
    edtCidade->setText(CortaInteiro(m.value(QStringLiteral("nome")).toString().toUpper(), 30));
    // Country, state and city are taken from one municipality row, so they agree with each other.
    // Whatever stood in these boxes is replaced.
    edtCodPais->setText(m.value(QStringLiteral("codpais")).toString());
    edtUf->setText(m.value(QStringLiteral("uf")).toString());
    edtPais->setText(m.value(QStringLiteral("pais")).toString());
}

void TfrmCadastroClientes::edtCodMunicipioExit()
{
    // A blank code becomes 0 and is then looked up like any other; if there is no such row, the
    // user is offered the search.
    if (edtCodMunicipio->text().trimmed().isEmpty())
        edtCodMunicipio->setText(QStringLiteral("0"));
    std::optional<QSqlRecord> m;
    try {
        m = Db::first(kSqlMunicipio, {edtCodMunicipio->text().trimmed().toLongLong()});
    } catch (const Db::Error &e) {
        // After a failed query it is not known whether the municipality exists, so the "not found"
        // question below must not be asked.
        Dialogs::error(e.message());
        return;
    }
    if (m) {
        PreencheMunicipio(*m);
        return;
    }
    if (Dialogs::question(QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?"),
                          QStringLiteral("Atenção")))
        AbreProcMunicipios();
}

void TfrmCadastroClientes::MunicipioEscolhido(const QVariant &id)
{
    // An unknown id leaves the form unchanged. Otherwise the code box takes the id from the row
    // just read, so that code, city and state come from the same row.
    const auto m = Db::first(kSqlMunicipio, {id});
    if (!m)
        return;
    PreencheMunicipio(*m);
    edtCodMunicipio->setText(m->value(QStringLiteral("id")).toString());
}

void TfrmCadastroClientes::AbreProcMunicipios()
{
    // The dialog is modal and lives only for this call. Its result is not read here;
    // MunicipioEscolhido is the method that takes an id and fills the boxes.
    TfrmProcMunicipios procura(this);
    procura.exec();
}

void TfrmCadastroClientes::edtCodPaisExit()
{
    // Only a blank is replaced, so a code typed by hand or filled in from the municipality stays.
    // The default belongs with the "BRASIL" that edtPaisExit supplies.
    if (edtCodPais->text().trimmed().isEmpty())
        edtCodPais->setText(QStringLiteral("1058"));
}

void TfrmCadastroClientes::edtPaisExit()
{
    if (edtPais->text().trimmed().isEmpty())
        edtPais->setText(QStringLiteral("BRASIL"));
}

void TfrmCadastroClientes::edtPrazoContaCorrenteExit()
{
    // Blank, zero and text that is not a number all become 30, since toInt gives 0 for what it
    // cannot read: "0" turns into "30", while "15" stays.
    const QString t = edtPrazoContaCorrente->text().trimmed();
    if (t.isEmpty() || t.toInt() == 0)
        edtPrazoContaCorrente->setText(QStringLiteral("30"));
}

// ---------------------------------------------------------------- other screens

void TfrmCadastroClientes::btnSiteSintegraClick()
{
    // "No" does not cancel: it leads to the CNPJ lookup of the Receita instead.
    if (Dialogs::question(QStringLiteral("Deseja pesquisar pelo site do SINTEGRA?")))
        abreSite(QStringLiteral("sintegra"));
    else
        abreSite(QStringLiteral("receita_cnpj"));
}

void TfrmCadastroClientes::abreSite(const QString &chave)
{
    // The address is worked out at each click, not when the buttons are built.
    AbreNoNavegador(EnderecoConsultaWeb(chave));
}

void TfrmCadastroClientes::preencheClienteAtual()
{
    // This object is shared with the screens opened from here. The address is taken from the edit
    // boxes, so changes not yet saved go along; a code of 0 means that there is no current row.
    ClienteAtual &c = clienteAtual();
    c.codcli = hasCurrentRow() ? currentKey().toInt() : 0;
    c.endereco = edtEndereco->text();
    c.numero = edtNumero->text();
    c.cidade = edtCidade->text();
    c.uf = edtUf->text();
}

void TfrmCadastroClientes::AbreFichaCliente()
{
    // Must come before the screen is opened: the registry is given only a name and an owner, so
    // the customer travels through the shared object.
    preencheClienteAtual();
    ScreenRegistry::open(QStringLiteral("TfrmFichaDeCliente"), this);
}

void TfrmCadastroClientes::AbreMapaCliente()
{
    // Needed first here as well, so that the shared object holds this customer's street, number,
    // city and state when the map opens.
    preencheClienteAtual();
    ScreenRegistry::open(QStringLiteral("TfrmMapaCliente"), this);
}

// ---------------------------------------------------------------- keys and mouse

bool TfrmCadastroClientes::eventFilter(QObject *watched, QEvent *event)
{
    // The lists are read again each time their box is clicked.
    if (event->type() == QEvent::MouseButtonPress) {
        // The press is seen before the box itself handles it, so the rows are fresh by the time
        // its list opens, and carregaCombo keeps the current choice. A disabled box is not
        // reloaded.
        if (watched == cbxVendedor && cbxVendedor->isEnabled())
            CarregaVendedores();
        else if (watched == cbxRamo && cbxRamo->isEnabled())
            CarregaRamos();
        else if (watched == cbxTipoLogradouro && cbxTipoLogradouro->isEnabled())
            CarregaLogradouros();
    }
    // The click is not consumed by the reload; the base form still gets the event and decides what
    // happens to it.
    return RegisterForm::eventFilter(watched, event);
}
