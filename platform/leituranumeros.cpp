#include "platform/leituranumeros.h"

#include "platform/dialogs.h"
#include "platform/larguracaixa.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// At most 15 digits in all: what a DOUBLE column keeps exactly.
constexpr int kDigitosColuna = 15;

qint64 potencia10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

QString nomeCampo(const QString &campo)
{
    QString n = campo.trimmed();
    while (!n.isEmpty() && (n.endsWith(QLatin1Char(':')) || n.endsWith(QLatin1Char('.'))))
        n.chop(1);
    return n.trimmed();
}

bool soDigitos(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "1.234.567": thousands groups after a first group of one to three digits
// that does not begin with 0.
bool agrupado(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    return re.match(s).hasMatch();
}

QString escrito(qint64 unidades, int casas);

QString exemploSemTeto(const RegraNumero &r);

// An example the box takes: one past the rule's own ceiling (a
// percentage's 100) would read as an error of its own.
QString exemplo(const RegraNumero &r)
{
    const QString e = exemploSemTeto(r);
    if (r.tipo == TipoNumero::Inteiro || r.teto <= 0 || (r.tipo == TipoNumero::Quantidade && r.porUnidade))
        return e;
    const LeituraNumero l = LeNumero(e, QString(), RegraNumero::valor(r.casas));
    if (l.ok && l.unidades <= r.teto)
        return e;
    // 12,5 at the rule's decimals, or its ceiling when lower.
    const qint64 doze = r.casas > 0 ? 125 * potencia10(r.casas - 1) : 12;
    return escrito(std::min(doze, r.teto), r.casas);
}

QString exemploSemTeto(const RegraNumero &r)
{
    switch (r.tipo) {
    case TipoNumero::Inteiro:
        return QStringLiteral("1.234");
    case TipoNumero::Quantidade:
        if (r.porUnidade)
            return QStringLiteral("12");
        [[fallthrough]];
    default:
        if (r.casas <= 0)
            return QStringLiteral("1.234");
        if (r.casas == 1)
            return QStringLiteral("1.234,5");
        if (r.casas == 2)
            return QStringLiteral("1.234,56");
        return QStringLiteral("1,") + QStringLiteral("25").leftJustified(r.casas, QLatin1Char('0'));
    }
}

QString mascara(int casas)
{
    return casas > 0 ? QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("#,##0");
}

QString inteiroAgrupado(qint64 n)
{
    QString d = QString::number(n);
    const bool neg = d.startsWith(QLatin1Char('-'));
    if (neg)
        d.remove(0, 1);
    QString r;
    for (int i = 0; i < d.size(); ++i) {
        if (i > 0 && (d.size() - i) % 3 == 0)
            r += QLatin1Char('.');
        r += d.at(i);
    }
    return neg ? QLatin1Char('-') + r : r;
}

// The rule's range as the message writes it.
void faixa(const RegraNumero &r, QString &de, QString &ate)
{
    if (r.tipo == TipoNumero::Inteiro) {
        de = inteiroAgrupado(r.minimo);
        ate = inteiroAgrupado(r.maximo);
        return;
    }
    const int casas = r.tipo == TipoNumero::Quantidade && r.porUnidade ? 0 : r.casas;
    // A unit quantity's limit is the whole part of the column's (never
    // rounded up past it).
    const double limite = r.teto > 0 ? double(r.teto) / double(potencia10(r.casas)) : LimiteValor(r.casas);
    ate = FormatFloat(mascara(casas), casas == r.casas ? limite : std::floor(limite));
    de = r.negativo ? QLatin1Char('-') + ate : FormatFloat(mascara(casas), 0);
}

LeituraNumero recusa(const QString &campo, const RegraNumero &r)
{
    LeituraNumero l;
    l.mensagem = MensagemNumero(campo, r);
    return l;
}

// `unidades` in units of the `casas`-th decimal as a screen writes it:
// thousands grouped, the decimal comma.
QString escrito(qint64 unidades, int casas)
{
    const qint64 p = potencia10(casas);
    QString t = inteiroAgrupado(unidades / p);
    if (casas > 0)
        t += QLatin1Char(',') + QString::number(unidades % p).rightJustified(casas, QLatin1Char('0'));
    return t;
}

} // namespace

QString AmostraDoCampo(const RegraNumero &r)
{
    if (r.tipo == TipoNumero::Inteiro) {
        const qint64 maior = r.codigo ? r.maximo : 99999;
        QString amostra = QString::number(std::min(maior, std::max<qint64>(r.maximo, 0)));
        if (r.minimo < 0) {
            const QString negativo = QLatin1Char('-') + QString::number(std::min(maior, -r.minimo));
            if (negativo.size() >= amostra.size())
                amostra = negativo;
        }
        return amostra;
    }
    int digitos = 6;   // money: 999.999,99
    if (r.tipo == TipoNumero::Quantidade)
        digitos = 4;
    else if (r.tipo == TipoNumero::Decimal && r.pontoDecimal)
        digitos = 3;
    if (r.total)
        digitos = std::max(digitos, 7);
    const int casas = r.tipo == TipoNumero::Quantidade && r.porUnidade ? 0 : r.casas;
    qint64 unidades = potencia10(digitos + casas) - 1;
    if (r.teto > 0) {
        // The ceiling is kept at the rule's decimals; a unit quantity shows
        // its whole part.
        const qint64 teto = r.teto / potencia10(r.casas - casas);
        unidades = std::min(unidades, teto);
    }
    const QString amostra = escrito(unidades, casas);
    return r.negativo ? QLatin1Char('-') + amostra : amostra;
}

int LarguraQueMostra(const QLineEdit *edit, const QString &texto)
{
    return LarguraParaTexto(edit, QFontMetrics(edit->font()).horizontalAdvance(texto));
}

RegraNumero RegraNumero::dinheiro(bool negativo)
{
    RegraNumero r;
    r.negativo = negativo;
    return r;
}

RegraNumero RegraNumero::valor(int casas, bool negativo)
{
    RegraNumero r;
    r.tipo = TipoNumero::Decimal;
    r.casas = qBound(0, casas, 10);
    r.negativo = negativo;
    return r;
}

RegraNumero RegraNumero::medida(int casas, bool negativo)
{
    RegraNumero r = valor(casas, negativo);
    r.pontoDecimal = true;
    return r;
}

RegraNumero RegraNumero::quantidade(bool porUnidade, int casas)
{
    RegraNumero r;
    r.tipo = TipoNumero::Quantidade;
    r.casas = qBound(0, casas, 10);
    r.porUnidade = porUnidade;
    r.pontoDecimal = true;
    return r;
}

RegraNumero RegraNumero::ate(double maior) const
{
    RegraNumero r = *this;
    r.teto = std::llround(std::fabs(maior) * double(potencia10(r.casas)));
    return r;
}

RegraNumero RegraNumero::percentual(int casas)
{
    RegraNumero r = medida(casas).ate(100);
    r.percentagem = true;
    return r;
}

RegraNumero RegraNumero::percentualAte(int casas, double maior, bool negativo)
{
    RegraNumero r = medida(casas, negativo);
    if (maior > 0)
        r = r.ate(maior);
    r.percentagem = true;
    return r;
}

RegraNumero RegraNumero::percentualInteiro(qint64 maior)
{
    RegraNumero r = inteiro(0, std::clamp<qint64>(maior, 0, 100));
    r.percentagem = true;
    return r;
}

RegraNumero RegraNumero::codigoDe(int digitos)
{
    RegraNumero r = inteiro(0, potencia10(qBound(1, digitos, kDigitosColuna)) - 1);
    r.codigo = true;
    return r;
}

RegraNumero RegraNumero::inteiro(qint64 minimo, qint64 maximo)
{
    RegraNumero r;
    r.tipo = TipoNumero::Inteiro;
    r.casas = 0;
    r.minimo = minimo;
    r.maximo = maximo;
    r.negativo = minimo < 0;
    return r;
}

QString MensagemNumero(const QString &campo, const RegraNumero &r)
{
    const QString nome = nomeCampo(campo);
    QString de, ate;
    faixa(r, de, ate);
    switch (r.tipo) {
    case TipoNumero::Inteiro:
        return QStringLiteral("O número digitado em \"%1\" não é válido: informe um número inteiro de %2 a %3.")
            .arg(nome, de, ate);
    case TipoNumero::Quantidade:
        if (r.porUnidade)
            return QStringLiteral("A quantidade digitada em \"%1\" não é válida: este produto é vendido por unidade, "
                                  "informe uma quantidade inteira de %2 a %3.")
                .arg(nome, de, ate);
        return QStringLiteral("A quantidade digitada em \"%1\" não é válida: informe uma quantidade de %2 a %3, "
                              "com até %4 casas decimais (ex.: %5).")
            .arg(nome, de, ate)
            .arg(r.casas)
            .arg(exemplo(r));
    case TipoNumero::Dinheiro:
    case TipoNumero::Decimal:
        break;
    }
    const QString casas = r.casas == 0 ? QStringLiteral("sem casas decimais")
        : r.casas == 1                 ? QStringLiteral("com até 1 casa decimal")
                                       : QStringLiteral("com até %1 casas decimais").arg(r.casas);
    return QStringLiteral("O valor digitado em \"%1\" não é válido: informe um valor de %2 a %3, %4 (ex.: %5).")
        .arg(nome, de, ate, casas, exemplo(r));
}

LeituraNumero LeNumero(const QString &texto, const QString &campo, const RegraNumero &r)
{
    QString t = texto.trimmed();
    if (r.tipo != TipoNumero::Inteiro && r.tipo != TipoNumero::Quantidade && t.startsWith(QLatin1String("R$")))
        t = t.mid(2).trimmed();
    LeituraNumero l;
    if (t.isEmpty()) {
        l.ok = true;
        l.vazio = true;
        return l;
    }
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.at(0) == QLatin1Char('-');
        t = t.mid(1);
    }
    const int virgulas = int(t.count(QLatin1Char(',')));
    const int pontos = int(t.count(QLatin1Char('.')));
    QString inteira, fracao;
    if (virgulas > 1)
        return recusa(campo, r);
    if (virgulas == 1) {
        inteira = t.section(QLatin1Char(','), 0, 0);
        fracao = t.section(QLatin1Char(','), 1);
        if (inteira.contains(QLatin1Char('.'))) {
            if (!agrupado(inteira))
                return recusa(campo, r);
            inteira.remove(QLatin1Char('.'));
        }
    } else if (pontos == 0) {
        inteira = t;
    } else if (pontos > 1) {
        if (!agrupado(t))
            return recusa(campo, r);
        inteira = QString(t).remove(QLatin1Char('.'));
    } else {
        const QString esquerda = t.section(QLatin1Char('.'), 0, 0);
        const QString direita = t.section(QLatin1Char('.'), 1);
        // Three or more decimals: a measure takes the point as its comma,
        // money as its thousands point. A whole number, a unit quantity and
        // a box of two decimals read "1.234" as thousands and a point before
        // one or two digits as the keypad's decimal key.
        const bool semFracao = r.tipo == TipoNumero::Inteiro || (r.tipo == TipoNumero::Quantidade && r.porUnidade);
        const bool fino = r.casas >= 3 && !semFracao;
        const bool milhar = direita.size() == 3 && agrupado(t);
        if (fino && r.pontoDecimal) {
            inteira = esquerda;
            fracao = direita;
        } else if (milhar) {
            inteira = esquerda + direita;
        } else if (fino) {
            // Money of three decimals: the keypad's point cannot be its
            // decimal mark before three digits ("1.500" is 1500), so before
            // one or two ("2.5") it is no reading either.
            return recusa(campo, r);
        } else {
            inteira = esquerda;
            fracao = direita;
        }
    }
    if (!soDigitos(inteira) || !soDigitos(fracao) || (inteira.isEmpty() && fracao.isEmpty()))
        return recusa(campo, r);

    // Decimals beyond what the box keeps must be zeros: never cut a digit.
    const int casas = r.tipo == TipoNumero::Inteiro ? 0 : r.casas;
    if (fracao.size() > casas) {
        for (int i = casas; i < fracao.size(); ++i)
            if (fracao.at(i) != QLatin1Char('0'))
                return recusa(campo, r);
        fracao.truncate(casas);
    }
    while (inteira.size() > 1 && inteira.startsWith(QLatin1Char('0')))
        inteira.remove(0, 1);
    if (inteira == QLatin1String("0"))
        inteira.clear();
    // The column keeps 15 digits in all.
    if (inteira.size() + casas > kDigitosColuna)
        return recusa(campo, r);
    const QString digitos = (inteira.isEmpty() ? QStringLiteral("0") : inteira) + fracao.leftJustified(casas, QLatin1Char('0'));
    qint64 unidades = digitos.toLongLong();
    if (negativo)
        unidades = -unidades;
    if (unidades < 0 && !r.negativo)
        return recusa(campo, r);
    if (r.tipo == TipoNumero::Inteiro && (unidades < r.minimo || unidades > r.maximo))
        return recusa(campo, r);
    if (r.tipo != TipoNumero::Inteiro && r.teto > 0 && (unidades > r.teto || unidades < -r.teto))
        return recusa(campo, r);
    if (r.tipo == TipoNumero::Quantidade && r.porUnidade && unidades % potencia10(casas) != 0)
        return recusa(campo, r);

    l.ok = true;
    l.unidades = unidades;
    // The nearest double to the decimal text, not units / 10^casas.
    QString texto10 = QString::number(unidades < 0 ? -unidades : unidades).rightJustified(casas + 1, QLatin1Char('0'));
    if (casas > 0)
        texto10.insert(texto10.size() - casas, QLatin1Char('.'));
    l.valor = texto10.toDouble() * (unidades < 0 ? -1 : 1);
    if (l.valor == 0)
        l.valor = 0;   // never -0
    return l;
}

LeituraNumero LeDinheiro(const QString &texto, const QString &campo, bool negativo)
{
    return LeNumero(texto, campo, RegraNumero::dinheiro(negativo));
}

LeituraNumero LeMedida(const QString &texto, const QString &campo, int casas, bool negativo)
{
    return LeNumero(texto, campo, RegraNumero::medida(casas, negativo));
}

LeituraNumero LeQuantidade(const QString &texto, const QString &campo, bool porUnidade, int casas)
{
    return LeNumero(texto, campo, RegraNumero::quantidade(porUnidade, casas));
}

LeituraNumero LeInteiro(const QString &texto, const QString &campo, qint64 minimo, qint64 maximo)
{
    return LeNumero(texto, campo, RegraNumero::inteiro(minimo, maximo));
}

LeituraNumero ConfereNumero(double valor, const QString &campo, const RegraNumero &r)
{
    if (!std::isfinite(valor))
        return recusa(campo, r);
    // The shortest text that is this double: 10.005 stays "10.005" (three
    // decimals), 0.1 + 0.2 is read at 15 significant digits as 0.3.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", valor);
    QString texto = QString::fromLatin1(buf);
    if (texto.contains(QLatin1Char('e')) || texto.contains(QLatin1Char('E'))) {
        // Too large for plain digits never fits; a tiny value is written out.
        if (std::fabs(valor) >= 1)
            return recusa(campo, r);
        std::snprintf(buf, sizeof buf, "%.15f", valor);
        texto = QString::fromLatin1(buf);
    }
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    const LeituraNumero l = LeNumero(texto, campo, r);
    // Written out at 15 decimals, a value too small for any box reads 0.
    if (l.ok && l.unidades == 0 && valor != 0)
        return recusa(campo, r);
    return l;
}

LeituraNumero ConfereDescontos(const QList<QPair<QString, double>> &descontos, double base, const QString &daBase)
{
    LeituraNumero l;
    const qint64 limite = Centavos(base);
    qint64 soma = 0;
    for (const auto &[campo, valor] : descontos) {
        const QString nome = nomeCampo(campo);
        if (!std::isfinite(valor))
            return recusa(campo, RegraNumero::dinheiro());
        if (Centavos(valor) < 0) {
            l.mensagem = QStringLiteral("O campo \"%1\" não aceita valor negativo.").arg(nome);
            return l;
        }
        soma = SomaCentavosChecada(soma, Centavos(valor));
        if (soma == kCentavosForaDoAlcance || soma > limite) {
            const QString limiteTexto = FormatarCentavos(limite);
            l.mensagem = descontos.size() == 1
                ? QStringLiteral("O campo \"%1\" não pode ser maior que %2 (%3).").arg(nome, daBase, limiteTexto)
                : QStringLiteral("Os descontos não podem ser maiores que %1 (%2): com o campo \"%3\" eles somam %4.")
                      .arg(daBase, limiteTexto, nome, FormatarCentavos(soma));
            return l;
        }
    }
    l.ok = true;
    l.valor = double(soma) / 100.0;
    l.unidades = soma;
    return l;
}

LeituraNumero ConfereDesconto(double desconto, double base, const QString &campo, const QString &daBase)
{
    return ConfereDescontos({{campo, desconto}}, base, daBase);
}

LeituraNumero ConfereSoma(qint64 base, const QList<QPair<QString, qint64>> &parcelas, const QString &daSoma)
{
    const auto passa = [](qint64 c) {
        return c == kCentavosForaDoAlcance || c > kMaximoCentavosColuna || c < -kMaximoCentavosColuna;
    };
    SomaDinheiro soma(base);
    for (const auto &parcela : parcelas)
        soma.somaCentavos(parcela.second);
    LeituraNumero l;
    if (!passa(soma.centavos())) {
        l.ok = true;
        l.unidades = soma.centavos();
        l.valor = soma.reais();
        return l;
    }
    // The box named is the one with which the running sum first leaves the
    // column's range on the side where the result lies.
    const bool acima = soma.valida() ? soma.centavos() > 0 : true;
    QString campo = parcelas.isEmpty() ? QString() : parcelas.constLast().first;
    SomaDinheiro parcial(base);
    for (const auto &[nome, centavos] : parcelas) {
        parcial.somaCentavos(centavos);
        if (!parcial.valida() || (acima ? parcial.centavos() > kMaximoCentavosColuna
                                        : parcial.centavos() < -kMaximoCentavosColuna)) {
            campo = nome;
            break;
        }
    }
    const QString maximo = FormatarCentavos(acima ? kMaximoCentavosColuna : -kMaximoCentavosColuna);
    const QString nome = nomeCampo(campo);
    l.mensagem = soma.valida()
        ? QStringLiteral("O campo \"%1\" leva %2 a %3, além do que se pode guardar (%4).")
              .arg(nome, daSoma, soma.texto(), maximo)
        : QStringLiteral("O campo \"%1\" leva %2 além do que se pode guardar (%3).").arg(nome, daSoma, maximo);
    return l;
}

namespace {

// A box read as a number that no declaration made one: marked, so that the
// tests that walk the screens find it (CampoNumeroLidoSemDeclaracao).
void marcaSeNaoDeclarado(const QLineEdit *edit, const QString &campo)
{
    if (edit && !CampoNumeroDeclarado(edit))
        const_cast<QLineEdit *>(edit)->setProperty("zNumeroLidoSemDeclaracao",
                                                    campo.isEmpty() ? edit->objectName() : campo);
}

} // namespace

bool CampoNumeroLidoSemDeclaracao(const QLineEdit *edit, QString *campo)
{
    const QVariant lido = edit->property("zNumeroLidoSemDeclaracao");
    if (!lido.isValid() || CampoNumeroDeclarado(edit))
        return false;
    if (campo)
        *campo = lido.toString();
    return true;
}

bool LeCampoNumero(const QLineEdit *edit, const QString &campo, const RegraNumero &regra, double &valor)
{
    marcaSeNaoDeclarado(edit, campo);
    const LeituraNumero l = LeNumero(edit->text(), NomeDoCampo(edit, campo), regra);
    if (!l.ok) {
        Dialogs::warning(l.mensagem);
        return false;
    }
    valor = l.valor;
    return true;
}

bool LeCampoDinheiro(const QLineEdit *edit, const QString &campo, double &valor, bool negativo)
{
    return LeCampoNumero(edit, campo, RegraNumero::dinheiro(negativo), valor);
}

bool LeCampoQuantidade(const QLineEdit *edit, const QString &campo, double &valor, bool porUnidade, int casas)
{
    return LeCampoNumero(edit, campo, RegraNumero::quantidade(porUnidade, casas), valor);
}

bool LeCampoInteiro(const QLineEdit *edit, const QString &campo, qint64 &valor, qint64 minimo, qint64 maximo)
{
    marcaSeNaoDeclarado(edit, campo);
    const LeituraNumero l = LeInteiro(edit->text(), NomeDoCampo(edit, campo), minimo, maximo);
    if (!l.ok) {
        Dialogs::warning(l.mensagem);
        return false;
    }
    valor = l.unidades;
    return true;
}

namespace {
// Qt's own limit of a line edit: a box that cuts nothing.
constexpr int kSemCorte = 32767;

void gravaRegra(QLineEdit *edit, const RegraNumero &r)
{
    edit->setProperty("zNumeroTipo", int(r.tipo));
    edit->setProperty("zNumeroCasas", r.casas);
    edit->setProperty("zNumeroNegativo", r.negativo);
    edit->setProperty("zNumeroUnidade", r.porUnidade);
    edit->setProperty("zNumeroPontoDecimal", r.pontoDecimal);
    edit->setProperty("zNumeroMinimo", r.minimo);
    edit->setProperty("zNumeroMaximo", r.maximo);
    edit->setProperty("zNumeroTeto", r.teto);
    edit->setProperty("zNumeroCodigo", r.codigo);
    edit->setProperty("zNumeroPercentual", r.percentagem);
    // What the box holds stays a total when a filter or a binding declares
    // its kind again.
    if (r.total)
        edit->setProperty("zNumeroTotal", true);
}
} // namespace

void NaoCortaNumero(QLineEdit *edit)
{
    RegraNumero r;
    if (!edit->inputMask().isEmpty() || !CampoNumeroDeclarado(edit, &r))
        return;
    if (edit->maxLength() < kSemCorte) {
        edit->setProperty("zNumeroDigitos", MaximoDeCaracteres(edit));
        edit->setMaxLength(kSemCorte);
    }
    // The digits the length wrote stay the most a whole number takes (a
    // later declaration too): a longer one is refused naming the box.
    const int digitos = edit->property("zNumeroDigitos").toInt();
    if (r.tipo != TipoNumero::Inteiro || digitos <= 0 || digitos >= 19)
        return;
    qint64 maior = 1;
    for (int i = 0; i < digitos; ++i)
        maior *= 10;
    const qint64 maximo = std::min(r.maximo, maior - 1), minimo = std::max(r.minimo, -(maior / 10 - 1));
    if (maximo != r.maximo || minimo != r.minimo) {
        r.maximo = maximo;
        r.minimo = minimo;
        gravaRegra(edit, r);
    }
}

int ComprimentoDado(const QLineEdit *edit)
{
    const int digitos = edit->property("zNumeroDigitos").toInt();
    return digitos > 0 ? digitos : MaximoDeCaracteres(edit);
}

void DeclaraCampoNumero(QLineEdit *edit, const RegraNumero &r, const QString &campo)
{
    gravaRegra(edit, r);
    NaoCortaNumero(edit);
    if (!campo.isEmpty() || !edit->property("zNumeroCampo").isValid())
        edit->setProperty("zNumeroCampo", campo);
    // As wide as its widest value needs, in the font the box has at each
    // moment (its rule read again: a later declaration may widen it).
    MantemLarguraMinima(edit, QStringLiteral("numero"), [](const QLineEdit *e) {
        RegraNumero regra;
        return CampoNumeroDeclarado(e, &regra) ? LarguraQueMostra(e, AmostraDoCampo(regra)) : 0;
    });
}

void DeclaraColunaNumero(QLineEdit *edit, const QString &tabela, const QString &coluna)
{
    // The same record a text box's column is kept in: a refusal of the
    // server that names the column names this box too.
    edit->setProperty("zTabela", tabela);
    edit->setProperty("zColuna", coluna);
}

QString ColunaDaCaixa(const QWidget *caixa, QString *tabela)
{
    if (tabela)
        *tabela = caixa->property("zTabela").toString();
    return caixa->property("zColuna").toString();
}

bool ColunaDeTaxa(const QString &coluna)
{
    for (const char *prefixo : {"aliq", "perc", "taxa", "reducao"})
        if (coluna.startsWith(QLatin1String(prefixo), Qt::CaseInsensitive))
            return true;
    // The rates the schema names otherwise: the invoices' ICMS and IPI, the
    // product's margin and taxes, the fee of a payment kind, an employee's
    // own commission, a customer's discounts, the margins of the product
    // screens' prices, the reduction of an ST base.
    static const char *const outras[] = {
        "pericms",          "PerIpi",            "pericms_interno",  "pericms_externo", "perlucro",
        "perirpj",          "iss",               "per_icms_antec",   "DiferencialAliq", "txadministrativa",
        "txjuros",          "comissaoespecial",  "descontomiudeza",  "descontocorrente", "MARGELUCROBRUTO",
        "mglucro",          "mglucroAcessorio",  "mglucroBruto",     "ReducST",
    };
    for (const char *c : outras)
        if (coluna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void DeclaraTotalDeDocumento(QLineEdit *edit, const QString &campo)
{
    RegraNumero regra;
    QString nome;
    CampoNumeroDeclarado(edit, &regra, &nome);
    regra.total = true;
    DeclaraCampoNumero(edit, regra, nome.isEmpty() ? campo : nome);
}

bool CampoNumeroDeclarado(const QLineEdit *edit, RegraNumero *regra, QString *campo)
{
    const QVariant tipo = edit->property("zNumeroTipo");
    if (!tipo.isValid())
        return false;
    if (regra) {
        regra->tipo = TipoNumero(tipo.toInt());
        regra->casas = edit->property("zNumeroCasas").toInt();
        regra->negativo = edit->property("zNumeroNegativo").toBool();
        regra->porUnidade = edit->property("zNumeroUnidade").toBool();
        regra->pontoDecimal = edit->property("zNumeroPontoDecimal").toBool();
        regra->minimo = edit->property("zNumeroMinimo").toLongLong();
        regra->maximo = edit->property("zNumeroMaximo").toLongLong();
        regra->teto = edit->property("zNumeroTeto").toLongLong();
        regra->total = edit->property("zNumeroTotal").toBool();
        regra->codigo = edit->property("zNumeroCodigo").toBool();
        regra->percentagem = edit->property("zNumeroPercentual").toBool();
    }
    if (campo)
        *campo = edit->property("zNumeroCampo").toString();
    return true;
}

void NomeiaCampoNumero(QLineEdit *edit, const QString &campo)
{
    edit->setProperty("zNumeroCampo", campo);
}

void NomeiaCaixaNumero(QWidget *caixa, const QString &campo)
{
    if (auto *e = qobject_cast<QLineEdit *>(caixa); e && CampoNumeroDeclarado(e))
        NomeiaCampoNumero(e, campo);
}

namespace {

// A label's text as the person reads it: "&Valor:" shows "Valor:".
QString textoVisto(const QLabel *l)
{
    QString t = l->text();
    t.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0xE000), QLatin1Char('&'));
    return t.simplified();
}

// The layouts from `l` down to the one that holds `w`, each with the index
// of the item that leads to it.
bool caminhoAte(QLayout *l, const QWidget *w, QList<QPair<QLayout *, int>> &caminho)
{
    if (!l)
        return false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem *item = l->itemAt(i);
        caminho.append({l, i});
        if (item->widget() == w || caminhoAte(item->layout(), w, caminho))
            return true;
        caminho.removeLast();
    }
    return false;
}

// The label that names item `indice` of `l`: its form row's label, the
// nearest label to its left on its grid line, the label just before it on
// its box line.
QString rotuloDoItem(QLayout *l, int indice)
{
    QLayoutItem *item = l->itemAt(indice);
    if (auto *form = qobject_cast<QFormLayout *>(l)) {
        QWidget *rotulo = item->widget() ? form->labelForField(item->widget()) : form->labelForField(item->layout());
        if (auto *r = qobject_cast<QLabel *>(rotulo))
            return textoVisto(r);
        return {};
    }
    if (auto *grade = qobject_cast<QGridLayout *>(l)) {
        int linha, coluna, linhas, colunas;
        grade->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
        for (int c = coluna - 1; c >= 0; --c) {
            QLayoutItem *antes = grade->itemAtPosition(linha, c);
            if (!antes || !antes->widget())
                continue;
            if (auto *r = qobject_cast<QLabel *>(antes->widget()))
                return textoVisto(r);
            return {};   // another box stands between: that label is not its own
        }
        return {};
    }
    if (indice > 0)
        if (QLayoutItem *antes = l->itemAt(indice - 1); antes && antes->widget())
            if (auto *r = qobject_cast<QLabel *>(antes->widget()))
                return textoVisto(r);
    return {};
}

// From the box outwards: a box first on a line of its own (a code with the
// name found beside it) is named by the label of that line.
QString rotuloNoLayout(const QWidget *caixa)
{
    const QWidget *pai = caixa->parentWidget();
    if (!pai)
        return {};
    QList<QPair<QLayout *, int>> caminho;
    if (!caminhoAte(pai->layout(), caixa, caminho))
        return {};
    for (qsizetype k = caminho.size() - 1; k >= 0; --k) {
        const QString r = rotuloDoItem(caminho[k].first, caminho[k].second);
        if (!r.isEmpty())
            return r;
        QLayout *l = caminho[k].first;
        int linha = 0, coluna = 0, linhas, colunas;
        if (auto *grade = qobject_cast<QGridLayout *>(l))
            grade->getItemPosition(caminho[k].second, &linha, &coluna, &linhas, &colunas);
        else if (qobject_cast<QBoxLayout *>(l))
            coluna = caminho[k].second;
        if (coluna > 0)
            break;   // not first on its line: the line's label names another box
    }
    return {};
}

} // namespace

QString RotuloDaCaixa(const QWidget *caixa)
{
    if (const QWidget *janela = caixa->window())
        for (const QLabel *l : janela->findChildren<QLabel *>())
            if (l->buddy() == caixa)
                return textoVisto(l);
    QString r = rotuloNoLayout(caixa);
    if (!r.isEmpty())
        return r;
    for (const QWidget *p = caixa->parentWidget(); p; p = p->parentWidget()) {
        if (auto *g = qobject_cast<const QGroupBox *>(p)) {
            r = g->title();
            r.remove(QLatin1Char('&'));
            return r.simplified();
        }
        if (p->isWindow())
            break;
    }
    if (auto *e = qobject_cast<const QLineEdit *>(caixa))
        return e->placeholderText().simplified();
    return {};
}

QString NomeDoCampo(const QLineEdit *edit, const QString &campo)
{
    QString nome = edit->property("zNumeroCampo").toString();
    if (nome.isEmpty())
        nome = campo;
    if (nome.isEmpty())
        nome = RotuloDaCaixa(edit);
    if (nome.isEmpty())
        nome = edit->objectName();
    return nome;
}

LeituraNumero LeCampo(const QLineEdit *edit, const QString &campo)
{
    marcaSeNaoDeclarado(edit, campo);
    RegraNumero regra;
    CampoNumeroDeclarado(edit, &regra);
    return LeNumero(edit->text(), NomeDoCampo(edit, campo), regra);
}

QString FormatarNumero(double valor, const RegraNumero &regra)
{
    switch (regra.tipo) {
    case TipoNumero::Inteiro:
        return QString::number(std::llround(valor));
    case TipoNumero::Dinheiro:
        return FormatarValor(valor);
    case TipoNumero::Quantidade:
        return FormatFloat(mascara(regra.casas), valor);
    default:
        if (regra.casas <= 2)
            return FormatFloat(mascara(regra.casas), valor);
        return FormatFloat(QStringLiteral("#,##0.00") + QString(regra.casas - 2, QLatin1Char('#')), valor);
    }
}
