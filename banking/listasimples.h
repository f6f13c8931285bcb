#pragma once

class QVBoxLayout;
class QWidget;
class SearchList;

// A list that is only browsed: its search edit, prompt and column choice
// hidden, its grid and count placed in `painel` through `corpo`.
void ColocaListaSemPesquisa(SearchList *lista, QWidget *painel, QVBoxLayout *corpo);
