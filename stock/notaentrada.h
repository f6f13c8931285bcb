#pragma once
#include "custoentrada.h"
#include "extrato.h"
#include "platform/db.h"

#include <QDate>
#include <optional>
#include <QSqlDatabase>
#include <QString>

// The parameters and company columns the goods-entry screens read: the
// parameter row of the session's company (else the first one) and the
// company's tax-collection regime.
struct ParametrosEntrada
{
    int contcompramercadoria = 0;   // management account of goods purchases; 0: none
    QString tipoPesqPedido;         // 'BARRAS', 'FABRICANTE' or 'INTERNO'
    QString regrecolhimento;        // '7' or '8': no ICMS, PIS, COFINS credit on purchases
};
ParametrosEntrada LeParametrosEntrada(QSqlDatabase db = Db::main());

// The column of cadprod a typed product code is compared with, by
// `TipoPesqPedido` ('BARRAS' ean13, 'FABRICANTE' codfabricante, anything
// else the internal code).
QString ColunaCodigoProduto(const QString &tipoPesqPedido);

// The user's profile holds exactly 'S' in the right column `direito` (a
// column name fixed in code), read fresh from the database.
bool PerfilPermite(const QString &direito, const QString &codUsuario, QSqlDatabase db = Db::main());

// The longest observation a goods-entry note keeps.
constexpr int kTamanhoObsEntrada = 100;
// The characters of a note's series ("Série"): an NF-e's series has up to 3
// digits (890 to 999 among them), as its access key.
constexpr int kTamanhoSerieEntrada = 3;

// What the entry notes' text prints hold: a note's value in the cell after
// the supplier's UF (the notes' list and a note's head), and an item's
// quantity, unit value and total each in its own cell of the note printed
// alone. "Vl Total NF" and "Quantidade:" take no more, and an item whose
// unit value or total passes them is refused.
constexpr double kMaiorValorNota = 999999999.99;
constexpr double kMaiorQuantidadeItem = 9999999.999;
constexpr double kMaiorUnitarioItem = 999999999.99;
constexpr double kMaiorTotalItem = 999999999999.99;
// Why an item of `quantidade` units at a total of `total` does not print
// (what is too large, as the person reads it); empty when it does.
QString ItemForaDaImpressao(double quantidade, double total);

// The condition, in SQL, that keeps to the notes that exist: a note is a
// supplier's document once "Salvar" wrote its number (which it refuses to
// write empty or 0). The row "Novo" inserts at once, before anything is
// typed (a kind chosen is written at once too), is a draft no file, list or
// posting reads: station 1 still typing it is not a note of station 2's
// files. `nota` is how the statement names nfentradas (code, never text).
QString NotaEntradaSalva(const QString &nota = QStringLiteral("nfentradas"));

// The header of a note as typed.
struct CabecalhoNotaEntrada
{
    int codfornec = 0;
    int numnota = 0;
    QString serie;
    QString cfop;
    QDate dtemissao;
    QDate dtentrada;
    QDate dtEntradaEstado;
    int tipoPgto = 0;    // 0 "A vista", 1 "A prazo"
    int tipoFrete = 1;   // 0 the sender pays, 1 the receiver
    QString especie = QStringLiteral("NFE");
    QString chaveNFe;
    double vltotalnf = 0, vlitens = 0, vlfrete = 0, vloutras = 0, vldesconto = 0, vlseguro = 0;
    double aliqicms = 0, bsicms = 0, vlicms = 0, bsst = 0, vlst = 0, vlOutrasICMS = 0, vlIsentasICMS = 0;
    double bsipi = 0, vlipi = 0, vlIsentasIPI = 0, vlOutrasIPI = 0;
    bool substRecolher = false, antecipadoRecolher = false, diferencialAliq = false;
    double vlContStRecolher = 0, vlStRecolher = 0, vlAntecipadoRecolher = 0, vlBasePIS = 0, vlBaseCofins = 0;
    QString obs;
};

// An item as added on the items page.
struct ItemNotaEntrada
{
    int codprod = 0;
    ItemDigitado digitado;
    QString cfop;
    int tipoRecolhimento = 0;   // 0 none, 1 substitution, 2 advance, 3 rate differential
    int tipoSubstituicao = 1;   // 1 "Agregação", 2 "Pauta Fiscal"
};

// Why a goods entry's access key does not name the note typed (`cabecalho`)
// of the supplier whose CNPJ (or CPF) is `documentoFornecedor`: its number,
// series, model (an NF-e, species 'NFE', is model 55) or issuer differs.
// The refusal names the key's box and the box that differs ("Documento/NF",
// "Série", "Espécie do Documento:", the supplier's "CNPJ:"). Empty when the
// key names the note, or when there is no key; the key's own form and check
// digit are RecusaChaveAcesso's.
QString RecusaChaveDaEntrada(const CabecalhoNotaEntrada &cabecalho, const QString &documentoFornecedor);

// What kind of document an entry is, as its model: the one its access key
// carries (its characters 21 and 22; the key as stored, CaracteresDaChave),
// else the one its species names: an NF-e ('NFE') is 55, any other species
// is a kind of its own, named by its code (a paper "NF1" is not an NF-e).
// An NFC-e (65) and an NF-e (55) of one issuer, number and series are two
// documents.
QString ModeloDaEntrada(const QString &chave, const QString &especie);
// ModeloDaEntrada worked out by the server over the entry `nota` (its alias,
// code, never text).
QString SqlModeloDaEntrada(const QString &nota);
// The issuer of a supplier's documents as a key carries it (the register's
// CNPJ, else its CPF: DocumentoChaveNFe), over the supplier `fornecedor`'s
// columns (its alias, code).
QString SqlEmitenteDoFornecedor(const QString &fornecedor);

// Another goods entry that is the document typed on the entry `numtransent`
// (0: none yet): one document is one issuer, model (ModeloDaEntrada, from
// `chave` and `especie`), number and series, or one access key. The issuer
// is the supplier's CNPJ (or CPF) as a key carries it, so a second register
// of the same supplier is the same issuer; a series is compared as
// SerieDoDocumento spells it ("1", "01" and "001" are one, "a" and "A"); a
// key on another entry is that entry's document, whatever was typed beside
// it.
struct EntradaDoDocumento
{
    int numtransent = 0;
    int codfornec = 0;
    int numnota = 0;
    QString serie;
    bool pelaChave = false;   // found by its access key
};
std::optional<EntradaDoDocumento> OutraEntradaDoDocumento(int numtransent, int codfornec, int numnota,
                                                          const QString &serie, const QString &chave,
                                                          const QString &especie, QSqlDatabase db = Db::main());
// The condition, over a saved entry `nota` (NotaEntradaSalva), that it is
// the first entry of its document (OutraEntradaDoDocumento's rule): a
// document entered twice before the check knew the two as one (series "A"
// and "a") is counted once by every file and summary of documents.
QString PrimeiraEntradaDoDocumento(const QString &nota = QStringLiteral("nfentradas"));
// The refusal naming that entry.
QString MensagemEntradaDoDocumento(const EntradaDoDocumento &outra);

// What posting at save did.
enum class ResultadoPostagem {
    Postada,       // stock moved as the kind says, the note stamped
    SemEstoque     // kinds 'EC' and 'CT' at save: nothing moved, not stamped
};

// The goods-entry notes from their start to their posting and cancelling.
// No widgets: the entry, posting and cancelling screens and the tests call
// it. Every operation of several statements is one transaction; posting and
// cancelling lock the note's row first, so a note is posted once and
// cancelled once even when two workstations try at the same moment.
// Refusals throw Extrato::Recusa with the message for the person.
class NotasEntrada
{
public:
    explicit NotasEntrada(QSqlDatabase db = Db::main());

    // Who writes: the session's user unless set.
    void setUsuario(const QString &codUsuario, const QString &nomeUsuario);

    // The user's profile lets them post a note while saving it
    // (`AtualEstEntMerc`), read fresh from the database.
    bool PodeAtualizarAoSalvar() const;

    // A new note: today's entry dates, the purchase account, kind 'AB',
    // cash payment, freight by the receiver, species 'NFE'. Refused when the
    // parameters name no purchase account. Returns `numtransent`.
    int Inicia();

    // The kind chosen on the screen, written at once; a posted note keeps its kind.
    void MudaTipo(int numtransent, const QString &tipo);

    // Another entry is the same document (OutraEntradaDoDocumento), of the
    // species `especie` and with the key `chave` (none: the species alone).
    bool NumeroEmUso(int numtransent, int codfornec, int numnota, const QString &serie,
                     const QString &especie = QStringLiteral("NFE"), const QString &chave = {}) const;
    // The goods of the note's items: quantity x price summed over them, as
    // the screen's "Total dos Itens:" shows it.
    double SomaDosItens(int numtransent) const;

    // Adds one item with its unit values. Refused: no supplier or one that
    // does not exist, no note number, a product that does not exist or is
    // neither for resale nor a fixed asset, a posted note.
    qint64 AdicionaItem(int numtransent, const CabecalhoNotaEntrada &cabecalho, const ItemNotaEntrada &item);

    // Removes one item of a note not yet posted.
    void ExcluiItem(int numtransent, qint64 codent);

    // Abandons a note under entry: its items and header go (a posted note is refused).
    void Descarta(int numtransent);

    // Writes the header and its item count; the items take the note's
    // number, supplier and emission date. Refused: no item, unknown
    // supplier, no number or series, no or future emission date, an
    // observation over kTamanhoObsEntrada characters or a series over
    // kTamanhoSerieEntrada (never cut), a series the fiscal files would not
    // carry as typed (RecusaTextoDosArquivos: "😀😀" and "😁😁" would be one
    // series there), an access key that is no key or names another document
    // (RecusaChaveDaEntrada), a discount ("Vl. Desconto") past the goods
    // ("Vl Itens", or the items' sum when it is left blank), a number
    // already used by the supplier in that series, a posted note.
    void Salva(int numtransent, const CabecalhoNotaEntrada &cabecalho);

    // Posts a note to stock (see the kinds in contadorDaNota): at save
    // ('Salvar') kinds 'B' and 'AB' write their 'EM' rows and 'EC' and 'CT'
    // are left for later; on the posting screen ('Posterior') every kind
    // writes them. Physical stock and the last purchase date follow 'B' and
    // 'AB', fiscal stock and the average cost 'A' and 'AB'. Refused: a note
    // already posted (also by another workstation meanwhile), a note with no
    // item, a note that no longer exists, a note not saved yet (a draft of
    // "Novo", NotaEntradaSalva). A negotiated sale coming back
    // (`retornoNegociado`) raises only the physical stock at save.
    ResultadoPostagem Posta(int numtransent, VarianteCusto variante, bool retornoNegociado = false);

    // Cancels a note: a posted one first gives back the stock it added and
    // loses its own 'EM' rows (the average cost and the last purchase date
    // stay); then its items and header go. Refused: a note already
    // cancelled, a posted return of a negotiated sale, a note not saved yet
    // (another station is still typing it; its own "Cancelar" is Descarta).
    void Cancela(int numtransent);

private:
    QString codUsuario() const;
    QString nomeUsuario() const;

    QSqlDatabase m_db;
    QString m_codUsuario;
    QString m_nomeUsuario;
};
