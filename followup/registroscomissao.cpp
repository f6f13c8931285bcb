/*
 * Turns commission results into records a grid can show, and finds one seller in the same list.
 */
#include "registroscomissao.h"

#include <QSqlField>

QList<QSqlRecord> RegistrosDosVendedores(const QList<ComissaoVendedor> &vendedores)
{
    // The empty record serves as a template: each row copies it, so even NULL values keep their
    // column types.
    QSqlRecord modelo;
    const QList<QPair<const char *, QMetaType::Type>> campos = {
        {"codfunc", QMetaType::Int},    {"nome", QMetaType::QString},    {"nomecompleto", QMetaType::QString},
        {"cpf", QMetaType::QString},    {"quantidade", QMetaType::Int},  {"Valor", QMetaType::Double},
        {"comissao", QMetaType::Double}};
    for (const auto &[nome, tipo] : campos)
        modelo.append(QSqlField(QLatin1String(nome), QMetaType(tipo)));
    QList<QSqlRecord> out;
    for (const ComissaoVendedor &v : vendedores) {
        QSqlRecord r = modelo;
        // Values go in by position, so these indexes must follow the order of campos.
        r.setValue(0, v.codfunc);
        r.setValue(1, v.nome);
        r.setValue(2, v.nomeCompleto);
        r.setValue(3, v.cpf);
        r.setValue(4, v.quantidade);
        // Cents become currency units: 123456 gives 1234.56.
        r.setValue(5, double(v.vendaCentavos) / 100.0);
        r.setValue(6, double(v.comissaoCentavos) / 100.0);
        out << r;
    }
    return out;
}

std::optional<ComissaoVendedor> VendedorDaLista(const QList<ComissaoVendedor> &vendedores, int codfunc)
{
    // The first match wins and is returned as a copy.
    for (const ComissaoVendedor &v : vendedores)
        if (v.codfunc == codfunc)
            return v;
    return std::nullopt;
}
