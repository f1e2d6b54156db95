#pragma once
// Registers the import window "Importazione dati" as form 105 of the main window
// ("&Utilità" > "&Importazioni" > "&Dichiarazioni QUB anno corrente").
void registraFinestreImportazione();
