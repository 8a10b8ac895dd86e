/*
 * Hands the raw arguments to ExecutarPrograma and exits with the status it returns.
 */
#include "app/programa.h"

int main(int argc, char** argv) { return quib::ExecutarPrograma(argc, argv); }
