#pragma once
// Jewellery pricing of the product register: the formulas of the four price
// boxes (ACESSÓRIOS, PROD. BRUTO, PROD. FOLHEADO, SERVIÇO / BANHO) and which
// of their fields may be typed in for a given reference.
//
// Plain values in, plain values out: the screen reads its fields (an empty
// field counts as 0 where the register says so), calls these functions and
// writes the results back into the bound fields. Nothing here divides by a
// zero cost, weight or gold price: the result is then 0 and `avisos` carries
// the text the screen shows beside the box.

#include <QString>
#include <QStringList>

#include <optional>

namespace PrecoJoia {

// Price group picked by the first two letters of the reference.
enum class GrupoPreco {
    Acessorio,       // "AC", "DV", "PB", "FV", "KT", "PQ"
    BrutoFolheado,   // "BR", "AN", "PG", "BC", "TE", "CO", "BH", "CJ", "PU", "GP"
    Servico,         // "SE"
    Outro,           // any other prefix: the boxes keep their state
};

GrupoPreco GrupoPorReferencia(const QString &referencia);

// Parameters read from `cadparametos`.
struct Parametros
{
    double vlourocompra = 0;   // gold price per gram
    double vldolar = 0;        // dollar rate
    double mglucro = 0;
    double mglucroBruto = 0;
    double mglucroAcessorio = 0;
};

// The pricing columns of the product being edited.
struct Produto
{
    QString Referencia;
    bool PrecoDolar = false;    // "PREÇO EM DOLLAR"
    bool vendaemouro = false;   // "VENDA EM OURO"
    double peso = 0;            // grams per piece
    double VlDollar = 0;
    double pcompra = 0;
    double maodeobra = 0;
    double pedra = 0;
    double outros = 0;
    double pcusto = 0;
    double perlucro = 0;
    double punit = 0;
    double VlSugeridoPR = 0;
    double PRCUSTOBRUTO = 0;
    double MARGELUCROBRUTO = 0;
    double PRBRUTO = 0;
    double VlSugeridoBR = 0;
    std::optional<double> camada;   // "Camanda (AU):"; empty while the field is blank
    int PecasKG = 0;
    double folheacao = 0;
    double sugindice = 0;
    double indouro = 0;
    double indbanho = 0;
    double indmaodeobra = 0;
};

// Messages shown when a value could not be computed.
inline const QString kAvisoCustoZero = QStringLiteral("Preço de custo zerado: não é possível calcular a margem de lucro.");
inline const QString kAvisoCustoBrutoZero = QStringLiteral("Preço de custo bruto zerado: não é possível calcular a margem de lucro.");
inline const QString kAvisoPesoZero = QStringLiteral("Peso da peça zerado: não é possível calcular as peças por KG e a folheação.");
inline const QString kAvisoOuroZero = QStringLiteral("Valor do ouro zerado: não é possível calcular a sugestão de índice.");

// Accessory price (leaving a purchase, labour, stone, others or margin field
// of ACESSÓRIOS): purchase in reais (from dollars when priced in dollars),
// cost = others + stone + labour + purchase, suggested price = cost x
// (margin / 100 + 1). The final price is the user's. Updates `pcompra`,
// `pcusto`, `VlSugeridoPR`.
void CalculaPrecoAcessorio(Produto &p, const Parametros &par);

// Accessory margin from the typed final price: (final - cost) x 100 / cost,
// unrounded, into `perlucro`. A zero cost gives margin 0 and a warning.
QStringList CalculaMargemAcessorio(Produto &p);

// Plating cost (leaving the layer, the plating or a PROD. BRUTO field),
// followed by the gross price and the plated price, in that order. Sold by
// gold weight: pieces per kilogram = 1000 / weight (halves to even), plating
// = gold x layer / 1000 x the weight shown with two decimals; otherwise the
// plating is 0. `folheacao` is the plating rounded to cents before the
// gross price reads it. Returns the warnings of all three steps.
QStringList CalculaFolheacao(Produto &p, const Parametros &par, double camadaSecao);

// Gross price: purchase (from dollars when priced in dollars), gross cost =
// purchase + labour + stone + others, cost price = gross cost + plating,
// suggested gross price = (gross margin / 100 + 1) x gross cost. The final
// gross price is the user's.
void CalculaPrecoBruto(Produto &p, const Parametros &par);

// Gross margin from the typed final gross price: (final - gross cost) x 100
// / gross cost rounded to cents, then the plated price. A zero gross cost
// gives margin 0 and a warning.
QStringList CalculaMargemBruto(Produto &p, const Parametros &par, double camadaSecao);

// Plated price (leaving the PROD. FOLHEADO margin, and after the two steps
// above). A blank layer takes the section's; the weight is kept with two
// decimals; pieces per kilogram = 1000 / weight as a whole number; plating =
// layer x gold (in cents) / pieces per kilogram with three decimals; final
// price = cost x (margin / 100 + 1) rounded to cents into `punit`; suggested
// index = final price / gold with three decimals. For references other than
// "AC", "DV" and "PQ" a product sold by gold weight is saved with `punit` 0
// and its real value is read-only.
struct ResultadoFolheado
{
    double precoFinal = 0;                     // "Preço Final (R$):" of PROD. FOLHEADO
    std::optional<bool> valorRealEditavel;     // empty: the real-value field is not touched
    QStringList avisos;
};
ResultadoFolheado CalculaPrecoFolheado(Produto &p, const Parametros &par, double camadaSecao);

// Leaving the weight: pieces per kilogram = 1000 / weight to the nearest
// whole number (halves to even). An empty or zero weight changes nothing and
// gives a warning.
QStringList CalculaPecasKG(Produto &p);

// After moving to another product: pieces per kilogram from the weight with
// two decimals (0 with no weight), then the plating cost (with the gross and
// plated prices) and once more the plated price.
QStringList RecalculaAposMover(Produto &p, const Parametros &par, double camadaSecao);

// The two suggested prices from the margins and costs as they now stand:
// `VlSugeridoPR` = cost x (margin / 100 + 1), `VlSugeridoBR` = (gross margin
// / 100 + 1) x gross cost. Run after every computation, so a margin derived
// from a typed final price moves its suggestion with it.
void AtualizaSugestoes(Produto &p);

// Defaults taken when a section is chosen.
struct Secao
{
    QString secao;        // name: its first two letters pick the margins
    QString cormiudeza;   // "C" chain, else small pieces
    QString vendaemouro;  // "S" sold by gold weight
    double camada = 0;
};
struct PadroesSecao
{
    QString cormiudeza;   // "C" or "M"
    bool vendaemouro = false;
    double perlucro = 0;
    double MARGELUCROBRUTO = 0;
    std::optional<double> camada;   // set only when the layer field was blank or zero
};
PadroesSecao PadroesDaSecao(const Secao &secao, const Parametros &par, std::optional<double> camadaAtual);

// Which price fields may be typed in, by reference group. Fields named by the
// register's controls; the computed-only fields (costs, suggestions, final
// plated price, suggested index, piece weight, pieces per kilogram) are never
// editable and are not listed.
struct CamposEditaveis
{
    // ACESSÓRIOS
    bool edtPDollar = false, edtcompra = false, edtMObra = false, edtPedra = false, edtoutros = false,
         edtMargemAC = false, PrFinalAC = false;
    // PROD. BRUTO
    bool edtPDollarBR = false, edtpcompra2 = false, edtMObraBruto = false, edtPredraBruto = false,
         edtOutrosBruto = false, MargemPrBruto = false, edtPrBruto = false;
    // PROD. FOLHEADO
    bool edtmargemdelucro = false, edtvendaindice = false, edtValorFolheado = false;
    // SERVIÇO
    bool edtBanhoS = false, edtMObraS = false, edtPrFinalSE = false;
    // BANHO
    bool edtcamada = false, edtfolheacao1 = false;

    bool operator==(const CamposEditaveis &) const = default;
};

// Empty for a reference of no known group: the fields keep their state.
std::optional<CamposEditaveis> HabilitaCamposPreco(const QString &referencia, bool precoDolar, bool vendaEmOuro);

} // namespace PrecoJoia
