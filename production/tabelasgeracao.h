#pragma once
#include "production/estrutura.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The tables that hold the unfinished products and the raw materials of a
// bill-of-materials generation, for the lists that read them by code. Only
// these fixed names are ever pasted into a statement.
struct TabelasGeracao
{
    const char *inacabado, *chaveInacabado, *undInacabado;
    const char *materia, *chaveMateria, *undMateria;
};

inline TabelasGeracao TabelasDe(Geracao g)
{
    if (g == Geracao::Atual)
        return {"cadprod", "codprod", "und", "cadprod", "codprod", "und"};
    return {"cadprodinacabado", "codprodi", "unidade", "cadmateriaprima", "codmateria", "unidade"};
}

// A field of a list row as printed.
inline QString TextoDoCampo(const QSqlRecord &r, const char *campo)
{
    return r.value(QLatin1String(campo)).toString();
}
