// The program information page: what the program is for and in what spirit it was made.
#include "core/frame.h"
#include "utilities/utilities.h"

namespace tvx {

namespace {

// Rows 5 to 22, exactly as written (trailing blanks and the "_" hyphenation marks included).
constexpr const char* InfoLines[] = {
    "Questo programma permette in modo interattivo  l'approccio al problema",
    "di un corretto allineamento acustico del woofer ( e quindi di ottimale",
    "dimensionamento del mobile) in sistemi HI-FI orientati ad un uso pret_",
    "tamente domestico.                                                    ",
    "Esso è stato sviluppato in più fasi intorno alla rappresentazione gra_",
    "fica della funzione-risposta del sistema , ottenuta in base ai dati in",
    "ingresso acquisiti da operatore o data-base  dedicato .               ",
    "E' volutamente privo  di vincoli progettuali stringenti , su parametri",
    "di  allineamento , scarti di cedevolezza etc. cercando di rendere così",
    "l'appassionato consapevole e libero di sperimentare soluzioni atipiche",
    "nonché capace di affinare la sua cultura in materia e di renderlo ,pur",
    "utente di un computer ,sempre  partecipe a principi e regole che hanno",
    "reso possibile la stesura di questo programma.                        ",
    "Posto che lo sviluppo del programma continuerà anche in  futuro,sappia",
    "chiunque ne venisse in possesso, che TORVALEX ,non si propone velleità",
    "da prodotto informatico  di vertice,ne di imitare l'interfaccia utente",
    "dei professional-software più <in>, orientati a problemi ed utenti ben",
    "distinti da quelli dei quali qui ci occupiamo .",
};

constexpr int FirstRow = 5, TextColumn = 6;

}  // namespace

void ShowProgramInfo(Program& p) {
    DrawPageFrame(p);
    int row = FirstRow;
    for (const char* line : InfoLines) p.con.printAt(row++, TextColumn, line);
    WaitAnyKey(p);
    p.con.speaker.tone(800, 2);
}

}  // namespace tvx
