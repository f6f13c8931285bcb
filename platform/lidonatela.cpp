#include "platform/lidonatela.h"

#include "platform/emtransacao.h"
#include "platform/listachaves.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <QHash>
#include <QSqlRecord>
#include <algorithm>
#include <stdexcept>

namespace LidoNaTela {

namespace {

// Key, amount and whether the row is open, for the keys of "%1".
QString consulta(Tabela t)
{
    switch (t) {
    case Tabela::Pagar:
        return QStringLiteral("SELECT coddebito, valor, dtpagamento IS NULL AND IFNULL(quitado, '') <> 'S'"
                              " FROM contaspagar WHERE coddebito IN (%1) ORDER BY coddebito FOR UPDATE");
    case Tabela::Receber:
        return QStringLiteral("SELECT codrec, vlliq, dtquitacao IS NULL"
                              " FROM contasreceber WHERE codrec IN (%1) ORDER BY codrec FOR UPDATE");
    case Tabela::Vale:
        return QStringLiteral("SELECT codvale, valor, dtpagamento IS NULL AND IFNULL(quitado, 'N') <> 'S'"
                              " FROM vale WHERE codvale IN (%1) ORDER BY codvale FOR UPDATE");
    }
    return {};
}

struct Agora
{
    qint64 centavos = 0;
    bool aberto = false;
};

} // namespace

Conferencia Confere(Tabela t, const QList<Valor> &lidos, QSqlDatabase db, bool exigeAberto)
{
    // Outside a transaction the lock would end with the read, and the write
    // after it could meet a row changed in between.
    if (!Db::emTransacaoAberta(db))
        throw std::logic_error("LidoNaTela::Confere fora de uma transação");
    QList<qint64> chaves;
    for (const Valor &l : lidos)
        chaves << l.chave;
    std::sort(chaves.begin(), chaves.end());
    chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
    QHash<qint64, Agora> agora;
    constexpr qsizetype kPorComando = 1000;
    for (qsizetype i = 0; i < chaves.size(); i += kPorComando) {
        const QList<qint64> parte = chaves.mid(i, kPorComando);
        for (const QSqlRecord &r : Db::rows(consulta(t).arg(Db::placeholders(parte.size())), Db::values(parte), db))
            agora.insert(r.value(0).toLongLong(), {Centavos(r.value(1).toDouble()), r.value(2).toBool()});
    }
    for (const Valor &l : lidos) {
        const auto it = agora.constFind(l.chave);
        if (it == agora.cend())
            return {Mudanca::Excluido, l.chave, l.centavos, 0};
        if (exigeAberto && !it->aberto)
            return {Mudanca::Quitado, l.chave, l.centavos, it->centavos};
        if (it->centavos != l.centavos)
            return {Mudanca::Valor, l.chave, l.centavos, it->centavos};
    }
    return {};
}

QString NadaGravado(const QString &nome, qsizetype quantos)
{
    return quantos == 1 ? QStringLiteral("Nada foi gravado: o %1 continua em aberto.").arg(nome)
                        : QStringLiteral("Nada foi gravado: os %1s continuam em aberto.").arg(nome);
}

QString Mensagem(const Conferencia &c, const QString &nome, qsizetype quantos)
{
    switch (c.mudanca) {
    case Mudanca::Nenhuma:
        break;
    case Mudanca::Excluido:
        return QStringLiteral("O %1 %2 não foi encontrado: foi excluído em outra estação. Nada foi gravado.")
            .arg(nome)
            .arg(c.chave);
    case Mudanca::Quitado:
        return QStringLiteral("O %1 %2 já foi quitado em outra estação. Nada foi gravado.").arg(nome).arg(c.chave);
    case Mudanca::Valor:
        return QStringLiteral("O %1 %2 foi alterado em outra estação depois de lido aqui: o valor passou de %3 para %4. %5")
            .arg(nome)
            .arg(c.chave)
            .arg(FormatarCentavos(c.lido), FormatarCentavos(c.agora), NadaGravado(nome, quantos));
    }
    return {};
}

} // namespace LidoNaTela
