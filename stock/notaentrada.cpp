/*
 * Takes a goods-entry note from blank draft to posted stock, and back out again. A draft row is
 * inserted first, items are hung on it, saving checks and fills the header, posting raises the
 * stock counters and the average cost, and cancelling reverses this before deleting the rows. The
 * state is kept in the row itself: a number above zero means saved, a filled `dtatualizacao` means
 * posted. The methods that change an existing note first lock its row inside a transaction and
 * read that state again, so two workstations cannot act on the same stale view. The free functions
 * decide when two entries are the same document, once in C++ and once as SQL text, and the two
 * must keep agreeing.
 */
#include "notaentrada.h"

#include "masterdata/produtoregras.h"
#include "platform/clock.h"
#include "platform/documentos.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <QSqlQuery>
#include <QSqlRecord>

using Extrato::Recusa;

namespace {

const QString kJaAtualizada = QStringLiteral("Esta nota já foi atualizada.");
const QString kNaoExiste = QStringLiteral("Esta nota de entrada não existe mais.");
const QString kSemItens = QStringLiteral("Esta nota não contém itens a serem atualizados.");
const QString kNaoSalva = QStringLiteral("Esta nota de entrada ainda não foi salva: ela está sendo digitada"
                                         " (\"Novo\") e só pode ser atualizada ou cancelada depois de salva.");

// A typed text longer than its column is refused naming its box, never cut.
void confereTamanho(const QString &texto, int maximo, const QString &campo)
{
    // An empty answer means the text fits. The callers run this before their transaction opens, so
    // a refusal here leaves nothing to undo.
    if (const QString longo = ConfereTextoNaColuna(texto, {maximo, false}, campo); !longo.isEmpty())
        throw Recusa(longo);
}

QVariant dataOuNula(const QDate &d)
{
    // An invalid date is bound as a null that still has the date type, so the column receives
    // NULL.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QString flag(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

// The note's row, locked until the end of the transaction; `salva` says
// whether it is a saved note (NotaEntradaSalva).
std::optional<QSqlRecord> travaNota(int numtransent, QSqlDatabase db)
{
    // A second workstation waits here until the first one ends its transaction, then reads
    // `dtatualizacao` and the number as that one left them. No record comes back when the note is
    // gone. Outside a transaction the lock would end with the statement and protect nothing.
    return Db::first(QStringLiteral("SELECT numtransent, tipo, dtatualizacao, numnota, codfornec, SeloFiscal, %1 salva"
                                    " FROM nfentradas WHERE numtransent = ? FOR UPDATE")
                         .arg(NotaEntradaSalva()),
                     {numtransent}, db);
}

bool salva(const QSqlRecord &nota)
{
    // Works only on a record from travaNota(), whose query names the column `salva`.
    return nota.value(QStringLiteral("salva")).toInt() == 1;
}

// The note under entry, locked; refused when it is gone or already posted.
void exigeEmDigitacao(int numtransent, QSqlDatabase db)
{
    // Only the posting date closes a note here: one already saved but not yet posted passes too,
    // so it can still be changed and saved again. It must run inside the caller's transaction, or
    // the lock is lost before the change is made.
    const auto nota = travaNota(numtransent, db);
    if (!nota)
        throw Recusa(kNaoExiste);
    if (!nota->value(QStringLiteral("dtatualizacao")).isNull())
        throw Recusa(kJaAtualizada);
}

bool fornecedorExiste(int codfornec, QSqlDatabase db)
{
    // A code of zero or less is answered without asking the database.
    return codfornec > 0
           && Db::scalar(QStringLiteral("SELECT 1 FROM cadfornec WHERE codfornec = ?"), {codfornec}, db).isValid();
}

} // namespace

// The document number doubles as the saved mark: Inicia() inserts the row without one and Salva()
// demands one above zero. IFNULL makes a missing number count as zero, so the condition is false
// rather than NULL. `nota` is the table name or alias used in the surrounding query.
QString NotaEntradaSalva(const QString &nota)
{
    return QStringLiteral("IFNULL(%1.numnota, 0) > 0").arg(nota);
}

// Compares what the access key says with what was typed, in the order number, series, model,
// issuer, and returns the message of the first mismatch. Empty means accepted, which includes a
// note with no key at all.
QString RecusaChaveDaEntrada(const CabecalhoNotaEntrada &c, const QString &documentoFornecedor)
{
    const QString chave = CaracteresDaChave(c.chaveNFe);
    if (chave.isEmpty())
        return {};
    const QString caixa = QStringLiteral("\"Chave NFe:\"");
    if (const QString recusa = RecusaChaveAcesso(chave, QStringLiteral("Chave NFe")); !recusa.isEmpty())
        return recusa;
    // The key is taken apart only after RecusaChaveAcesso() accepted it, so the parts below can be
    // relied on to be there.
    const PartesChaveAcesso k = PartesDaChave(chave);
    // The four texts go in through a single arg() call, so a percent sign in what the user typed
    // is not taken for another place marker. The third one appears twice in the message.
    const auto naoConfere = [&](const QString &daChave, const QString &caixaDigitada, const QString &digitado) {
        return QStringLiteral("A chave de acesso em %1 é de %2, mas %3 desta nota é %4: a chave é de outro documento."
                              " Confira a chave e %3.")
            .arg(caixa, daChave, caixaDigitada, digitado);
    };
    // Compared as numbers because the key pads with zeros: 000001234 in the key matches a typed
    // 1234.
    if (k.numero.toLongLong() != c.numnota)
        return naoConfere(QStringLiteral("um documento de número %1").arg(k.numero.toLongLong()),
                          QStringLiteral("o \"Documento/NF\""), QString::number(c.numnota));
    const QString serie = c.serie.trimmed();
    // The digits test has to come first: toLongLong() turns a series such as "A1" into 0, which
    // would then match a key of series 000. For digits, "01" and the key's "001" both read as 1
    // and agree.
    if (!SoDigitos(serie) || serie.toLongLong() != k.serie.toLongLong())
        return naoConfere(QStringLiteral("um documento da série %1").arg(k.serie.toLongLong()), QStringLiteral("a \"Série\""),
                          QStringLiteral("\"%1\"").arg(serie));
    // An NF-e's key is of model 55; another model's (an NFC-e's 65) names another kind of document.
    if (c.especie == QLatin1String("NFE") && k.modelo != QLatin1String("55"))
        return naoConfere(QStringLiteral("um documento de modelo %1").arg(k.modelo),
                          QStringLiteral("a \"Espécie do Documento:\""),
                          QStringLiteral("Nota Fiscal Eletrônica (modelo 55)"));
    // The issuer is compared in the form a key carries it. A supplier with neither number gets a
    // message of its own, since a mismatch against a blank would not tell the user what to
    // complete.
    const QString fornecedor = DocumentoChaveNFe(documentoFornecedor);
    if (fornecedor.isEmpty())
        return QStringLiteral("A chave de acesso em %1 é de um documento emitido pelo CNPJ %2, e o fornecedor da nota não"
                              " tem CNPJ nem CPF no cadastro (\"CNPJ:\" em \"Dados do Fornecedor:\"): não há como conferir"
                              " que a chave é dele. Complete o cadastro do fornecedor ou confira a chave.")
            .arg(caixa, MascaraCNPJ(k.emitente));
    if (fornecedor != k.emitente)
        return naoConfere(QStringLiteral("um documento emitido pelo CNPJ %1").arg(MascaraCNPJ(k.emitente)),
                          QStringLiteral("o \"CNPJ:\" do fornecedor"), documentoFornecedor.trimmed());
    return {};
}

// Reads the settings of the session's company and, when it has no row or no company is set, those
// of the lowest company code. The two tables fall back separately, so the parameters may come from
// one company and the tax regime from another. With no row at all the fields keep the defaults of
// the struct.
ParametrosEntrada LeParametrosEntrada(QSqlDatabase db)
{
    const QString campos = QStringLiteral("SELECT contcompramercadoria, TipoPesqPedido FROM cadparametos ");
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(campos + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa}, db);
    if (!r)
        r = Db::first(campos + QStringLiteral("ORDER BY codempresa LIMIT 1"), {}, db);
    ParametrosEntrada p;
    if (r) {
        p.contcompramercadoria = r->value(0).toInt();
        // Trimmed and put in capitals, the form ColunaCodigoProduto() compares with.
        p.tipoPesqPedido = r->value(1).toString().trimmed().toUpper();
    }
    std::optional<QSqlRecord> e;
    if (!Session::CodEmpresa.isEmpty())
        e = Db::first(QStringLiteral("SELECT regrecolhimento FROM cadempresa WHERE codempresa = ?"),
                      {Session::CodEmpresa}, db);
    if (!e)
        e = Db::first(QStringLiteral("SELECT regrecolhimento FROM cadempresa ORDER BY codempresa LIMIT 1"), {}, db);
    if (e)
        p.regrecolhimento = e->value(0).toString().trimmed();
    return p;
}

// Returns one of three fixed column names, so the result can be put into SQL text whatever the
// parameter holds. An unknown or blank setting searches by `codprod`.
QString ColunaCodigoProduto(const QString &tipoPesqPedido)
{
    const QString t = tipoPesqPedido.trimmed().toUpper();
    if (t == QLatin1String("BARRAS"))
        return QStringLiteral("ean13");
    if (t == QLatin1String("FABRICANTE"))
        return QStringLiteral("codfabricante");
    return QStringLiteral("codprod");
}

bool PerfilPermite(const QString &direito, const QString &codUsuario, QSqlDatabase db)
{
    // The right is a column of the profile table, and a column name cannot be a bound value, so it
    // goes through checkedName() before entering the SQL text. An unknown user, a user without a
    // profile or a null column gives an empty string, which is not "S", so the answer is no.
    return Db::scalar(QStringLiteral("SELECT p.%1 FROM cadusuario u JOIN cadperfil p ON u.perfil = p.codperfil"
                                     " WHERE u.codusur = ?")
                          .arg(Db::checkedName(direito)),
                      {codUsuario.toInt()}, db)
               .toString()
               .trimmed()
           == QLatin1String("S");
}

NotasEntrada::NotasEntrada(QSqlDatabase db) : m_db(db)
{
}

void NotasEntrada::setUsuario(const QString &codUsuario, const QString &nomeUsuario)
{
    // Code and name fall back to the session one by one: setting only the code leaves the
    // logged-in user's name beside it. Set both when booking for somebody else.
    m_codUsuario = codUsuario;
    m_nomeUsuario = nomeUsuario;
}

QString NotasEntrada::codUsuario() const
{
    // The session is read at each call, not copied when the object is built, so a change of user
    // is seen by the next operation.
    return m_codUsuario.isEmpty() ? Session::CodUsuario : m_codUsuario;
}

QString NotasEntrada::nomeUsuario() const
{
    return m_nomeUsuario.isEmpty() ? Session::NomeUsuario : m_nomeUsuario;
}

bool NotasEntrada::PodeAtualizarAoSalvar() const
{
    return PerfilPermite(QStringLiteral("AtualEstEntMerc"), codUsuario(), m_db);
}

// Opens a draft and returns its `numtransent`, the key the items and the later calls use. The
// purchase account is checked first because every new note is stored with it as `codconta`;
// without a valid one no row is created.
int NotasEntrada::Inicia()
{
    const ParametrosEntrada p = LeParametrosEntrada(m_db);
    if (p.contcompramercadoria <= 0
        || !Db::scalar(QStringLiteral("SELECT 1 FROM cadcontagerencial WHERE codconta = ?"), {p.contcompramercadoria},
                       m_db)
                .isValid())
        throw Recusa(QStringLiteral("Não está cadastrada uma conta para o campo \"COMPRA DE MERCADORIAS\" no cadastro"
                                    " de parâmetro, por favor, entre em contato com o responsável da empresa por esse"
                                    " tipo de cadastro.\n\nO campo fica em Cadastros > Empresa > Cadastro de Parâmetros,"
                                    " aba \"Parâmetros Gerais\", \"Compra de Mercadorias:\"."));
    const QDate hoje = Clock::today();
    // No document number is given, which is what makes the row an unsaved draft. The kind starts
    // as 'AB', which moves both counters unless MudaTipo() changes it before posting.
    const QSqlQuery q = Db::exec(
        QStringLiteral("INSERT INTO nfentradas (dtentrada, DtEntradaEstado, codconta, codusurent, usurent, tipo,"
                       " tipo_pgto, tipofrete, EspecieDocumento) VALUES (?, ?, ?, ?, ?, 'AB', 0, 1, 'NFE')"),
        {hoje, hoje, p.contcompramercadoria, codUsuario().toInt(), CortaInteiro(nomeUsuario(), 15)}, m_db);
    return q.lastInsertId().toInt();
}

// The kind decides which counters Posta() raises and how Cancela() takes a posted note back, so it
// is fixed once the note is posted. The comparison is exact: "ab" is refused.
void NotasEntrada::MudaTipo(int numtransent, const QString &tipo)
{
    static const QStringList tipos = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"),
                                      QStringLiteral("EC"), QStringLiteral("CT")};
    if (!tipos.contains(tipo))
        throw Recusa(QStringLiteral("Tipo de nota inválido: %1.").arg(tipo));
    Db::emTransacao(m_db, [&] {
        exigeEmDigitacao(numtransent, m_db);
        Db::exec(QStringLiteral("UPDATE nfentradas SET tipo = ? WHERE numtransent = ?"), {tipo, numtransent}, m_db);
    });
}

bool NotasEntrada::NumeroEmUso(int numtransent, int codfornec, int numnota, const QString &serie,
                               const QString &especie, const QString &chave) const
{
    // The series, species and key come in another order here than OutraEntradaDoDocumento() takes
    // them. Called outside a transaction, the answer may be out of date a moment later, which is
    // why Salva() asks again under its own lock.
    return OutraEntradaDoDocumento(numtransent, codfornec, numnota, serie, CaracteresDaChave(chave), especie, m_db)
        .has_value();
}

namespace {
// A supplier's CNPJ (else CPF) as an access key carries it; empty when the
// register has neither.
QString EmitenteDoFornecedor(const QVariant &cgc, const QVariant &cpf)
{
    const QString cnpj = cgc.toString().trimmed();
    return DocumentoChaveNFe(cnpj.isEmpty() ? cpf.toString() : cnpj);
}
} // namespace

// The model read from the key wins over the chosen species; the species counts only when the key
// yields none. With no key, "nfe" gives "55" and "xyz" gives "XYZ", while a key of model 65 gives
// "65" even under the species NFE.
QString ModeloDaEntrada(const QString &chave, const QString &especie)
{
    if (const QString daChave = PartesDaChave(chave).modelo; !daChave.isEmpty())
        return daChave;
    const QString e = especie.trimmed().toUpper();
    return e == QLatin1String("NFE") ? QStringLiteral("55") : e;
}

// The SQL twin of ModeloDaEntrada(), for comparing many notes inside a query. A change to one rule
// must be made in both, or a list and the check at save would disagree about which notes are the
// same document.
QString SqlModeloDaEntrada(const QString &n)
{
    // PartesDaChave's model: characters 21 and 22 of a key of 44.
    return QStringLiteral("IF(CHAR_LENGTH(IFNULL(%1.ChaveNFe, '')) = 44, SUBSTRING(%1.ChaveNFe, 21, 2),"
                          " IF(UPPER(TRIM(IFNULL(%1.EspecieDocumento, ''))) = 'NFE', '55',"
                          " UPPER(TRIM(IFNULL(%1.EspecieDocumento, '')))))")
        .arg(n);
}

QString SqlEmitenteDoFornecedor(const QString &f)
{
    // Makes the same choice as EmitenteDoFornecedor(): `cgc` unless it is blank, otherwise `cpf`.
    return SqlDocumentoChaveNFe(QStringLiteral("IF(TRIM(IFNULL(%1.cgc, '')) = '', %1.cpf, %1.cgc)").arg(f));
}

// Builds a condition that is true for a saved note when no saved note with a lower `numtransent`
// is the same document. If entries 10, 12 and 15 all carry one document, only 10 satisfies it, so
// a query using it counts the document once. `n` is the alias of the note in the outer query.
QString PrimeiraEntradaDoDocumento(const QString &n)
{
    // The entries before it that are its document: by its key, or by its
    // number, series, model and issuer (the same register, or another
    // register of the same CNPJ or CPF).
    const QString emitente = QStringLiteral("(SELECT ") + SqlEmitenteDoFornecedor(QStringLiteral("fn"))
                             + QStringLiteral(" FROM cadfornec fn WHERE fn.codfornec = %1.codfornec)").arg(n);
    // The nine pieces go in through one arg() call, so they are placed in a single pass. Blank
    // keys and blank issuers are excluded on purpose: otherwise two notes without a key, or two
    // suppliers without CNPJ and CPF, would look alike merely for having nothing filled in.
    return QStringLiteral("(%1 AND NOT EXISTS (SELECT 1 FROM nfentradas o LEFT JOIN cadfornec fo ON fo.codfornec = o.codfornec"
                          " WHERE o.numtransent < %2.numtransent AND %3 AND ((IFNULL(o.ChaveNFe, '') <> ''"
                          " AND o.ChaveNFe = %2.ChaveNFe) OR (o.numnota = %2.numnota AND %4 = %5 AND %6 = %7"
                          " AND (o.codfornec = %2.codfornec OR (%8 <> '' AND %8 = %9))))))")
        .arg(NotaEntradaSalva(n), n, NotaEntradaSalva(QStringLiteral("o")),
             SqlSerieDoDocumento(QStringLiteral("o.serie")), SqlSerieDoDocumento(n + QStringLiteral(".serie")),
             SqlModeloDaEntrada(QStringLiteral("o")), SqlModeloDaEntrada(n),
             SqlEmitenteDoFornecedor(QStringLiteral("fo")), emitente);
}

// Finds another entry of the same document, in two stages: the query collects and locks the
// candidates that share the number and series or the key, then the loop decides with the model and
// the issuer. The first match by `numtransent` is returned. The lock lasts only as long as the
// caller's transaction, so a check meant to protect a write must share that transaction.
std::optional<EntradaDoDocumento> OutraEntradaDoDocumento(int numtransent, int codfornec, int numnota,
                                                          const QString &serie, const QString &chave,
                                                          const QString &especie, QSqlDatabase db)
{
    // The series, key and model are brought to their common form first, so that "01" and "1" are
    // compared as the same series.
    const QString estaSerie = SerieDoDocumento(serie);
    const QString estaChave = CaracteresDaChave(chave);
    const QString esteModelo = ModeloDaEntrada(estaChave, especie);
    const auto fornecedor = Db::first(QStringLiteral("SELECT cgc, cpf FROM cadfornec WHERE codfornec = ?"), {codfornec}, db);
    // Stays empty when the supplier is unknown or has no document number; then only an entry under
    // the same supplier code can match by number.
    const QString emitente = fornecedor ? EmitenteDoFornecedor(fornecedor->value(0), fornecedor->value(1)) : QString();
    QString sql = QStringLiteral("SELECT e.numtransent, e.codfornec, e.numnota, e.serie, e.ChaveNFe, f.cgc, f.cpf,"
                                 " e.EspecieDocumento FROM nfentradas e LEFT JOIN cadfornec f ON f.codfornec = e.codfornec"
                                 " WHERE e.numtransent <> ? AND ((e.numnota = ? AND ")
                  + SqlSerieDoDocumento(QStringLiteral("e.serie")) + QStringLiteral(" = ?)");
    // The values follow the question marks from left to right: the note to leave out, the number,
    // the series, and the key last if there is one.
    QVariantList valores{numtransent, numnota, estaSerie};
    // Without this test a blank key would bring in, and lock, every note stored with a blank key.
    if (!estaChave.isEmpty()) {
        sql += QStringLiteral(" OR e.ChaveNFe = ?");
        valores << estaChave;
    }
    // Read under lock (the number's and the key's index ranges): a second
    // workstation saving the same document meanwhile waits, then finds it.
    sql += QStringLiteral(") ORDER BY e.numtransent FOR UPDATE");
    for (const QSqlRecord &r : Db::rows(sql, valores, db)) {
        EntradaDoDocumento outra;
        outra.numtransent = r.value(0).toInt();
        outra.codfornec = r.value(1).toInt();
        outra.numnota = r.value(2).toInt();
        outra.serie = r.value(3).toString();
        // A match by key is final: the key names one document, so the number, series and supplier
        // are not looked at.
        outra.pelaChave = !estaChave.isEmpty() && r.value(4).toString() == estaChave;
        if (outra.pelaChave)
            return outra;
        // The query does not test the model, so it is tested here: number 120 of series 1 in model
        // 55 and the same number and series in model 65 are two documents, and both may be
        // entered.
        if (outra.numnota != numnota || SerieDoDocumento(outra.serie) != estaSerie
            || ModeloDaEntrada(r.value(4).toString(), r.value(7).toString()) != esteModelo)
            continue;
        // The same company may be registered twice, so another supplier code with the same CNPJ or
        // CPF counts as the same issuer. Two suppliers without either do not.
        if (outra.codfornec == codfornec
            || (!emitente.isEmpty() && EmitenteDoFornecedor(r.value(5), r.value(6)) == emitente))
            return outra;
    }
    return std::nullopt;
}

QString MensagemEntradaDoDocumento(const EntradaDoDocumento &outra)
{
    // The series goes in last because it is free text: were it placed earlier, a "%4" inside it
    // would be replaced by a later arg() call. The first piece is empty when the match was by
    // number.
    return QStringLiteral("Este documento já foi lançado%1 na nota de entrada %2 (fornecedor %3, número %4, série %5):"
                          " um documento entra uma vez só. Nada foi gravado.")
        .arg(outra.pelaChave ? QStringLiteral(" com esta chave de acesso") : QString())
        .arg(outra.numtransent)
        .arg(outra.codfornec)
        .arg(outra.numnota)
        .arg(outra.serie);
}

double NotasEntrada::SomaDosItens(int numtransent) const
{
    // Quantity times price only, without taxes or freight: 3 at 10.50 and 2 at 4.00 give 39.50.
    // SUM over no rows is NULL, which IFNULL turns into 0.
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(qtent * prcompra), 0) FROM nfentradasitens WHERE numtransent = ?"),
                      {numtransent}, m_db)
        .toDouble();
}

// Returns the message for the first limit the item exceeds, or empty when it fits. The extra half
// cent lets through what still rounds to the limit: against 100.00, a total of 100.004 prints as
// 100.00 and passes, while 100.01 is refused.
QString ItemForaDaImpressao(double quantidade, double total)
{
    if (quantidade > kMaiorQuantidadeItem)
        return MensagemNumero(QStringLiteral("Quantidade"), RegraNumero::quantidade().ate(kMaiorQuantidadeItem));
    // The figures as the print rounds them; the unit value is the total over
    // the quantity (taxes and freight in it).
    if (total >= kMaiorTotalItem + 0.005)
        return QStringLiteral("O total do item (Quantidade x Preço, com impostos e frete) passa de %1, o maior que a nota"
                              " impressa mostra.")
            .arg(FormatarValor(kMaiorTotalItem));
    // The quantity is tested before dividing. A small quantity can pass the total limit and fail
    // this one: a total of 10.00 over 0.001 is a unit value of 10,000.00.
    if (quantidade > 0 && total / quantidade >= kMaiorUnitarioItem + 0.005)
        return QStringLiteral("O valor unitário do item (Preço, com impostos e frete) passa de %1, o maior que a nota"
                              " impressa mostra.")
            .arg(FormatarValor(kMaiorUnitarioItem));
    return {};
}

// Adds a line to a note not yet posted and returns its `codent`. What can be judged from the typed
// values is refused before the transaction; what depends on the note, supplier or product is
// checked after the note is locked. `cab` is the header as typed so far, perhaps not stored yet:
// its number, supplier and date are copied to the line, and Salva() writes the final ones over
// them.
qint64 NotasEntrada::AdicionaItem(int numtransent, const CabecalhoNotaEntrada &cab, const ItemNotaEntrada &item)
{
    if (cab.codfornec <= 0)
        throw Recusa(QStringLiteral("Por favor, informe um fornecedor para se iniciar a inclusão dos itens"));
    if (cab.numnota <= 0)
        throw Recusa(QStringLiteral("Por favor, digite um valor válido para o campo de número de nota fiscal"));
    const QString taxaRuim = TaxaInvalida(item.digitado);
    if (!taxaRuim.isEmpty())
        throw Recusa(taxaRuim);
    // Negative figures get their own message. Zero is caught by the next test, whose form `!(x >
    // 0)` also refuses a quantity that is not a number. A price of zero is accepted.
    if (item.digitado.quantidade < 0 || item.digitado.preco < 0)
        throw Recusa(QStringLiteral("A quantidade e o preço não podem ser negativos."));
    // A line with no quantity moves no stock and costs nothing: a slip.
    if (!(item.digitado.quantidade > 0))
        throw Recusa(QStringLiteral("Informe a quantidade do item: ela deve ser maior que zero."));
    confereTamanho(item.cfop.trimmed(), 5, QStringLiteral("\"CFOP\""));
    return Db::emTransacao(m_db, [&] {
        exigeEmDigitacao(numtransent, m_db);
        if (!fornecedorExiste(cab.codfornec, m_db))
            throw Recusa(QStringLiteral("O fornecedor %1 não foi encontrado.").arg(cab.codfornec));
        // Both 'S' and 'I' products may be entered, but the ledger moves counters only for 'S'; an
        // 'I' product gets its ledger row and no change of stock.
        const auto prod = Db::first(QStringLiteral("SELECT und, TipoFracionamento FROM cadprod WHERE codprod = ?"
                                                   " AND revenda IN ('S', 'I')"),
                                    {item.codprod}, m_db);
        if (!prod)
            throw Recusa(QStringLiteral("Este produto não foi encontrado ou não é mercadoria para revenda."));
        if (!QuantidadeAceita(prod->value(1).toString(), item.digitado.quantidade))
            throw Recusa(kMsgQuantidadeFracao);
        // Taxes, share of freight and total are worked out here from the typed figures and stored
        // with the line, so Posta() can later work from the stored rates. The print limits are
        // checked on this result, before the insert.
        const ValoresItem v = CalculaItem(item.digitado, cab.vlfrete);
        if (const QString recusa = ItemForaDaImpressao(item.digitado.quantidade, v.vltotal); !recusa.isEmpty())
            throw Recusa(recusa);
        // `dtentrada` takes the server's date and has no question mark, so from that column on the
        // list of values runs one place behind the list of columns. Keep this in mind when adding
        // a field.
        const QSqlQuery q = Db::exec(
            QStringLiteral("INSERT INTO nfentradasitens (codprod, qtent, aliqicms, aliqipi, prcompra, numnota, numtransent,"
                           " vltotalnf, cfop, dtentrada, dtemissao, codfornec, codusurent, usurent, und, aliqdesc, vldesc,"
                           " aliqst, vlst, vlcustocont, vlfreteent, aliqpis, vlpis, bsicms, bs_st, bsipi, vlipi, VlCofins,"
                           " AliqCofins, BaseCofins, BasePis, TipoRecolhimento, TipoSubstituicao, AliqAntecip, VlAntecip,"
                           " DiferencialAliq, VlDiferencialAliq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, ?, ?,"
                           " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {item.codprod,
             item.digitado.quantidade,
             v.aliqicms,
             v.aliqipi,
             item.digitado.preco,
             cab.numnota,
             numtransent,
             v.vltotal,
             item.cfop.trimmed(),
             dataOuNula(cab.dtemissao),
             cab.codfornec,
             codUsuario().toInt(),
             CortaInteiro(nomeUsuario(), 15),
             prod->value(0),
             v.aliqdesc,
             v.vldesc,
             v.aliqst,
             v.vlst,
             v.vlcustocont,
             v.vlfrete,
             v.aliqpis,
             v.vlpis,
             v.bsicms,
             v.bsst,
             v.bsipi,
             v.vlipi,
             v.vlcofins,
             v.aliqcofins,
             v.basecofins,
             v.basepis,
             QString::number(item.tipoRecolhimento),
             QString::number(item.tipoSubstituicao),
             v.aliqantecip,
             v.vlantecip,
             v.aliqdifaliq,
             v.vldifaliq},
            m_db);
        // This key is what ExcluiItem() needs to remove the line.
        const qint64 codent = q.lastInsertId().toLongLong();
        return codent;
    });
}

void NotasEntrada::ExcluiItem(int numtransent, qint64 codent)
{
    Db::emTransacao(m_db, [&] {
        exigeEmDigitacao(numtransent, m_db);
        // Both keys are required, so a `codent` of another note removes nothing. A line already
        // gone is no error.
        Db::exec(QStringLiteral("DELETE FROM nfentradasitens WHERE codent = ? AND numtransent = ?"), {codent, numtransent},
                 m_db);
    });
}

// Drops a note that was not posted, saved or not. Nothing has to be given back, because only
// posting moves stock. A note that no longer exists ends quietly, so calling this twice does no
// harm, unlike Cancela(), which reports it.
void NotasEntrada::Descarta(int numtransent)
{
    Db::emTransacao(m_db, [&] {
        const auto nota = travaNota(numtransent, m_db);
        if (!nota) {
            return;
        }
        if (!nota->value(QStringLiteral("dtatualizacao")).isNull())
            throw Recusa(kJaAtualizada);
        Db::exec(QStringLiteral("DELETE FROM nfentradasitens WHERE numtransent = ?"), {numtransent}, m_db);
        Db::exec(QStringLiteral("DELETE FROM nfentradas WHERE numtransent = ?"), {numtransent}, m_db);
    });
}

// Checks the whole header, stores it and so turns the draft into a saved note; a saved note not
// yet posted can be saved again. Plain checks of the typed values come first, those that need the
// database follow under the note's lock. The kind is not written here: MudaTipo() keeps it.
void NotasEntrada::Salva(int numtransent, const CabecalhoNotaEntrada &c)
{
    if (c.numnota <= 0)
        throw Recusa(QStringLiteral("Por favor, digite um valor válido para o campo de número de nota fiscal"));
    if (c.serie.trimmed().isEmpty())
        throw Recusa(QStringLiteral("Por favor, informe a série da nota de entrada."));
    // An emission date of today is accepted; a missing one or one in the future is not.
    if (!c.dtemissao.isValid() || c.dtemissao > Clock::today())
        throw Recusa(QStringLiteral("Por favor, digite uma data de emissão válida para a nota de entrada"));
    if (c.vltotalnf > kMaiorValorNota)
        throw Recusa(MensagemNumero(QStringLiteral("Vl Total NF"), RegraNumero::dinheiro().ate(kMaiorValorNota)));
    // The columns hold 100 and 2 characters: longer text is refused, never cut.
    if (ContaCaracteres(c.obs) > kTamanhoObsEntrada)
        throw Recusa(QStringLiteral("A observação pode ter no máximo %1 caracteres.").arg(kTamanhoObsEntrada));
    // A series of digits is stored as the number it is ("01" as "1"): the
    // files, the key and every check take it so.
    const QString serie = SerieDoDocumento(c.serie);
    // The length is measured on the series as it will be stored, after leading zeros are dropped,
    // not as it was typed.
    confereTamanho(serie, kTamanhoSerieEntrada, QStringLiteral("\"Série\""));
    // The files tell a note by its supplier, number and series: a series
    // they would write as another ("😀😀" and "😁😁" both as "??") would
    // make two notes one there.
    if (const QString recusa = RecusaTextoDosArquivos(serie, QStringLiteral("\"Série\"")); !recusa.isEmpty())
        throw Recusa(recusa);
    confereTamanho(c.cfop.trimmed(), 5, QStringLiteral("\"CFOP\""));
    const QString chave = CaracteresDaChave(c.chaveNFe);
    confereTamanho(chave, 44, QStringLiteral("\"Chave NFe\""));
    Db::emTransacao(m_db, [&] {
        exigeEmDigitacao(numtransent, m_db);
        if (!fornecedorExiste(c.codfornec, m_db))
            throw Recusa(QStringLiteral("O fornecedor %1 não foi encontrado.").arg(c.codfornec));
        // A key names one document: this supplier's, of this number, series and model.
        if (!chave.isEmpty()) {
            // The key is checked against a copy that carries the normalised series, the one that
            // will be stored.
            CabecalhoNotaEntrada digitado = c;
            digitado.serie = serie;
            // Prefers the CNPJ and takes the CPF when it is blank, the same choice
            // EmitenteDoFornecedor() makes for the duplicate check.
            const QString documento =
                Db::scalar(QStringLiteral("SELECT IFNULL(NULLIF(TRIM(cgc), ''), cpf) FROM cadfornec WHERE codfornec = ?"),
                           {c.codfornec}, m_db)
                    .toString();
            if (const QString recusa = RecusaChaveDaEntrada(digitado, documento); !recusa.isEmpty())
                throw Recusa(recusa);
        }
        // Counted under the lock and stored below as `QtItens`, so the count agrees with the lines
        // at the moment of saving.
        const int itens =
            Db::scalar(QStringLiteral("SELECT COUNT(*) FROM nfentradasitens WHERE numtransent = ?"), {numtransent}, m_db)
                .toInt();
        if (itens == 0)
            throw Recusa(QStringLiteral("Esta nota não contém itens. Adicione os itens antes de salvá-la."));
        // The note's discount comes off its goods: past them the note would
        // stand for a purchase below zero. "Vl Itens" may be left blank
        // (it then reads 0): the goods are then the items' sum, as "Total dos
        // Itens:" shows it.
        const bool semVlItens = Centavos(c.vlitens) == 0;
        // With "Vl Itens" blank and lines worth 30.00, the discount is held against 30.00; with
        // 25.00 typed there, it is held against 25.00 whatever the lines add up to. The message
        // names whichever figure was used.
        const double bens = semVlItens ? SomaDosItens(numtransent) : c.vlitens;
        if (const LeituraNumero l =
                ConfereDesconto(c.vldesconto, bens, QStringLiteral("Vl. Desconto"),
                                semVlItens ? QStringLiteral("a soma dos itens da nota")
                                           : QStringLiteral("o campo \"Vl Itens\""));
            !l.ok)
            throw Recusa(l.mensagem);
        // One document enters once: by its key, or by its issuer, number and
        // series in any spelling.
        if (const auto outra = OutraEntradaDoDocumento(numtransent, c.codfornec, c.numnota, serie, chave, c.especie, m_db))
            throw Recusa(MensagemEntradaDoDocumento(*outra));
        // The check above has already looked for the document; the table's unique index is the
        // last barrier if two saves still collide. That error becomes a message for the user, and
        // since it is thrown inside the transaction nothing of this save remains.
        try {
            // Writing a number above zero is what makes the note count as saved from here on. The
            // values follow the order of the columns, with `numtransent` last for the WHERE
            // clause.
            Db::exec(
                QStringLiteral(
                    "UPDATE nfentradas SET codfornec = ?, numnota = ?, serie = ?, cfop = ?, dtemissao = ?, dtentrada = ?,"
                    " DtEntradaEstado = ?, tipo_pgto = ?, tipofrete = ?, EspecieDocumento = ?, ChaveNFe = ?,"
                    " codusurent = ?, usurent = ?, vltotalnf = ?, vlitens = ?, vlfrete = ?, vloutras = ?, vldesconto = ?,"
                    " vlseguro = ?, aliqicms = ?, bsicms = ?, vlicms = ?, bs_st = ?, vl_st = ?, VlOutrasICMS = ?,"
                    " VlIsentasICMS = ?, bsipi = ?, vlipi = ?, VlIsentasIPI = ?, VlOutrasIPI = ?, SubstRecolher = ?,"
                    " AntcipadoRecolher = ?, DiferencialAliq = ?, VlContStRecolher = ?, VlStRecolher = ?,"
                    " VlAntecipadoREcolher = ?, vlBasePIS = ?, vlBaseCofins = ?, obs = ?, QtItens = ?"
                    " WHERE numtransent = ?"),
                {c.codfornec,
                 c.numnota,
                 serie,
                 c.cfop.trimmed(),
                 dataOuNula(c.dtemissao),
                 dataOuNula(c.dtentrada),
                 dataOuNula(c.dtEntradaEstado),
                 c.tipoPgto,
                 c.tipoFrete,
                 CortaInteiro(c.especie, 6),
                 chave,
                 codUsuario().toInt(),
                 CortaInteiro(nomeUsuario(), 15),
                 c.vltotalnf,
                 c.vlitens,
                 c.vlfrete,
                 c.vloutras,
                 c.vldesconto,
                 c.vlseguro,
                 c.aliqicms,
                 c.bsicms,
                 c.vlicms,
                 c.bsst,
                 c.vlst,
                 c.vlOutrasICMS,
                 c.vlIsentasICMS,
                 c.bsipi,
                 c.vlipi,
                 c.vlIsentasIPI,
                 c.vlOutrasIPI,
                 flag(c.substRecolher),
                 flag(c.antecipadoRecolher),
                 flag(c.diferencialAliq),
                 c.vlContStRecolher,
                 c.vlStRecolher,
                 c.vlAntecipadoRecolher,
                 c.vlBasePIS,
                 c.vlBaseCofins,
                 c.obs,
                 itens,
                 numtransent},
                m_db);
        } catch (const Db::Error &e) {
            // Another workstation saved the same number meanwhile.
            if (e.isDuplicateKey())
                throw Recusa(QStringLiteral("Já existe uma nota de entrada com o número %1, série %2, deste fornecedor.")
                                 .arg(c.numnota)
                                 .arg(serie));
            // Other database errors go on unchanged, so a real failure is not reported as a
            // duplicate.
            throw;
        }
        // Every item carries its note's number, supplier and emission date.
        Db::exec(QStringLiteral("UPDATE nfentradasitens SET numnota = ?, codfornec = ?, dtemissao = ? WHERE numtransent = ?"),
                 {c.numnota, c.codfornec, dataOuNula(c.dtemissao), numtransent}, m_db);
    });
}

// Raises the stock by the lines of a saved note and marks it posted, in one transaction: if any
// line is refused, the counters, costs and ledger rows of the earlier ones are undone as well.
// `variante` tells whether this happens at save or later, which changes the cost rule and whether
// a ledger row is written. SemEstoque means nothing was done and the note stays open for a later
// posting.
ResultadoPostagem NotasEntrada::Posta(int numtransent, VarianteCusto variante, bool retornoNegociado)
{
    return Db::emTransacao(m_db, [&] {
        const auto nota = travaNota(numtransent, m_db);
        if (!nota)
            throw Recusa(kNaoExiste);
        // Two postings at once are told apart here: the second waits for the lock, then finds the
        // date filled, so the stock rises once.
        if (!nota->value(QStringLiteral("dtatualizacao")).isNull())
            throw Recusa(kJaAtualizada);
        if (!salva(*nota))
            throw Recusa(kNaoSalva);
        // Nulls become zero so the cost arithmetic works with numbers. The order matters when a
        // product appears on two lines: the second average starts from the stock and cost the
        // first one left.
        const QList<QSqlRecord> itens =
            Db::rows(QStringLiteral("SELECT codprod, IFNULL(qtent, 0) AS qtent, IFNULL(prcompra, 0) AS prcompra,"
                                    " IFNULL(aliqicms, 0) AS aliqicms, IFNULL(aliqipi, 0) AS aliqipi,"
                                    " IFNULL(aliqst, 0) AS aliqst, IFNULL(aliqpis, 0) AS aliqpis,"
                                    " IFNULL(AliqCofins, 0) AS aliqcofins, IFNULL(vlfreteent, 0) AS vlfreteent,"
                                    " IFNULL(VlAntecip, 0) AS vlantecip, IFNULL(VlDiferencialAliq, 0) AS vldifaliq"
                                    " FROM nfentradasitens WHERE numtransent = ? ORDER BY codent"),
                     {numtransent}, m_db);
        if (itens.isEmpty())
            throw Recusa(kSemItens);
        const QString tipo = nota->value(QStringLiteral("tipo")).toString().trimmed().toUpper();
        // 'A' gives the fiscal counter, 'B' the physical, 'AB' both, 'EC' and 'CT' none. The value
        // may be narrowed just below, so the flags that steer the loop are taken only after that:
        // an 'AB' note back from negotiation at save ends as physical alone, and its average cost
        // is not touched.
        Extrato::Contador contador = Extrato::contadorDaNota(tipo);
        // Goods back from a negotiated sale return to the shelf; the fiscal stock
        // and the average cost stay as the note to negotiate left them.
        if (retornoNegociado && variante == VarianteCusto::Salvar && contador == Extrato::Contador::Ambos)
            contador = Extrato::Contador::Fisico;
        const bool fisico = contador == Extrato::Contador::Fisico || contador == Extrato::Contador::Ambos;
        const bool fiscal = contador == Extrato::Contador::Fiscal || contador == Extrato::Contador::Ambos;
        // At save only the kinds that move physical stock write their ledger rows;
        // internal-use notes and transport bills wait for the posting screen.
        const bool razao = variante == VarianteCusto::Posterior || fisico;
        // Leaves before `dtatualizacao` is set, so a note of kind 'EC' or 'CT' can still be posted
        // later. That later posting writes ledger rows that move no counter and marks the note.
        if (variante == VarianteCusto::Salvar && contador == Extrato::Contador::Nenhum) {
            return ResultadoPostagem::SemEstoque;
        }
        // Read once before the loop, since the tax regime is the same for all the lines.
        const QString regrecolhimento = LeParametrosEntrada(m_db).regrecolhimento;
        for (const QSqlRecord &i : itens) {
            const int codprod = i.value(QStringLiteral("codprod")).toInt();
            const double qt = i.value(QStringLiteral("qtent")).toDouble();
            if (fiscal) {
                // The average weighs the fiscal stock before this item: the cost
                // is worked out before the item raises it.
                ItemGravado g;
                g.prcompra = i.value(QStringLiteral("prcompra")).toDouble();
                g.aliqicms = i.value(QStringLiteral("aliqicms")).toDouble();
                g.aliqipi = i.value(QStringLiteral("aliqipi")).toDouble();
                g.aliqst = i.value(QStringLiteral("aliqst")).toDouble();
                g.aliqpis = i.value(QStringLiteral("aliqpis")).toDouble();
                g.aliqcofins = i.value(QStringLiteral("aliqcofins")).toDouble();
                g.vlfreteent = i.value(QStringLiteral("vlfreteent")).toDouble();
                g.vlantecip = i.value(QStringLiteral("vlantecip")).toDouble();
                g.vldifaliq = i.value(QStringLiteral("vldifaliq")).toDouble();
                // The product stays locked from reading its stock and cost until the transaction
                // ends, so no sale can change the stock between the average and the movement. A
                // missing product is passed over here, but the movement below refuses it, which
                // undoes the whole posting.
                const auto prod = Db::first(QStringLiteral("SELECT IFNULL(quota, 0), IFNULL(custocont, 0) FROM cadprod"
                                                           " WHERE codprod = ? FOR UPDATE"),
                                            {codprod}, m_db);
                if (prod) {
                    const double custo = CustoUnitarioContabil(g, variante, regrecolhimento);
                    // The stock handed over must not include this line yet: with 10 on hand and 10
                    // coming in, raising the counter first would weigh 20 old units against 10 new
                    // ones and pull the average towards the old cost.
                    Db::exec(QStringLiteral("UPDATE cadprod SET custocont = ? WHERE codprod = ?"),
                             {CustoMedio(prod->value(0).toDouble(), prod->value(1).toDouble(), qt, custo), codprod}, m_db);
                }
            }
            if (razao) {
                Extrato::Movimento m(Extrato::Tipo::EM, codprod, qt);
                // 'EM' has no counter of its own, so it must be set here. The row records it, and
                // that record is what a cancellation gives back.
                m.contador = contador;
                m.numnota = nota->value(QStringLiteral("numnota")).toInt();
                m.codfornec = nota->value(QStringLiteral("codfornec")).toInt();
                // The key by which Estorna() finds these rows again; without it a cancelled note
                // would leave its stock behind.
                m.numtransent = numtransent;
                m.codUsuario = codUsuario();
                m.usuario = nomeUsuario();
                Extrato::Lanca(m, m_db);
            } else {
                // Kind 'A' at save: fiscal stock only, with no ledger row.
                Extrato::MoveSaldo(codprod, Extrato::Contador::Fiscal, qt, false, m_db);
            }
        }
        // Fiscal-only notes and those that move nothing do not count as a purchase date. The
        // subquery covers a product once however many lines it has.
        if (fisico)
            Db::exec(QStringLiteral("UPDATE cadprod SET dtultcompra = CURRENT_DATE WHERE codprod IN"
                                    " (SELECT codprod FROM nfentradasitens WHERE numtransent = ?)"),
                     {numtransent}, m_db);
        // This date closes the note to changes, new postings and discarding. It is written last,
        // after every line has gone through.
        const QSqlQuery q = Db::exec(QStringLiteral("UPDATE nfentradas SET dtatualizacao = CURRENT_DATE,"
                                                    " usuratualizacao = ?, codusuratualizacao = ?"
                                                    " WHERE numtransent = ? AND dtatualizacao IS NULL"),
                                     {nomeUsuario(), codUsuario().toInt(), numtransent}, m_db);
        // Should the note not be open any more, throwing here also takes back the movements made
        // in the loop.
        if (q.numRowsAffected() != 1)
            throw Recusa(kJaAtualizada);
        return ResultadoPostagem::Postada;
    });
}

// Deletes a saved note, giving back its stock first if it was posted. A draft is refused here and
// goes through Descarta() instead.
void NotasEntrada::Cancela(int numtransent)
{
    Db::emTransacao(m_db, [&] {
        const auto nota = travaNota(numtransent, m_db);
        if (!nota)
            throw Recusa(QStringLiteral("Esta nota de entrada já foi cancelada."));
        if (!salva(*nota))
            throw Recusa(kNaoSalva);
        const bool postada = !nota->value(QStringLiteral("dtatualizacao")).isNull();
        // Only the length of the trimmed text counts: three characters pass, four are refused. An
        // unposted note is not held back by it, since it has moved no stock.
        if (postada && ContaCaracteres(nota->value(QStringLiteral("SeloFiscal")).toString().trimmed()) > 3)
            throw Recusa(QStringLiteral("Não posso cancelar esta nota por de Retorno de Remessa de Venda a Negociar e"
                                        " estar atualizada."));
        if (postada) {
            // The note's own ledger rows say what it moved; a fiscal-only note
            // posted at save wrote none and raised the fiscal stock by its items.
            const int linhas = Extrato::Estorna(Extrato::Documento::NotaEntrada, numtransent, Extrato::Tipo::EM, m_db);
            // Both conditions are needed. A kind 'A' note posted later has ledger rows, which
            // Estorna() has just reversed, so lowering the counter again would take the goods out
            // twice. A note of kind 'EC' has no counter to lower. The stored kind is still the one
            // used at posting, because MudaTipo() refuses posted notes.
            if (linhas == 0
                && Extrato::contadorDaNota(nota->value(QStringLiteral("tipo")).toString())
                       == Extrato::Contador::Fiscal) {
                // The mirror of the MoveSaldo() call in Posta(): a line of 5 that raised the
                // fiscal counter by 5 now lowers it by 5. The counter may go below zero here, if
                // the quantity has been used since.
                for (const QSqlRecord &i : Db::rows(QStringLiteral("SELECT codprod, IFNULL(qtent, 0) FROM nfentradasitens"
                                                                   " WHERE numtransent = ? ORDER BY codent"),
                                                    {numtransent}, m_db))
                    Extrato::MoveSaldo(i.value(0).toInt(), Extrato::Contador::Fiscal, -i.value(1).toDouble(), false, m_db);
            }
        }
        // The lines go only after the stock is settled, because the loop above reads them to know
        // what to take back.
        Db::exec(QStringLiteral("DELETE FROM nfentradasitens WHERE numtransent = ?"), {numtransent}, m_db);
        Db::exec(QStringLiteral("DELETE FROM nfentradas WHERE numtransent = ?"), {numtransent}, m_db);
    });
}
