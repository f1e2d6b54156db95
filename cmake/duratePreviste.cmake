# How long each test program takes, in whole seconds (the test command of a clean clone on two
# processors, three test programs a processor). ctest starts the longest first (their COST),
# so that none of them is left running alone at the end while the processors stand idle. A
# test program missing from the table (a new one) starts among the longest, whatever it takes:
# one started last could be left running alone. Once a build folder has run its tests, ctest
# orders them by the times it measured itself (Testing/Temporary/CTestCostData.txt): this
# table orders the first run, the one of a clean clone. It is refreshed from a run's output
# ("Test #N: <name> ... Passed  <seconds> sec").
set(QUB_DURATA_IGNOTA 30)
set(QUB_DURATE_PREVISTE
  app.tst_avanzi 1  app.tst_giornaleprotetto 1  app.tst_guasti 6  app.tst_limiteProve 1  app.tst_qubtool 14
  app.tst_stampaUccisa 52  app.tst_uscite 23
  bench.tst_bench 17
  codesheets.tst_aspetto 1
  controlpages.tst_propPageDialog 0  controlpages.tst_slxGridCol 0
  controlpages.tst_slxTextChars 0  controlpages.tst_slxTextData 0
  controls.tst_bottoneFuoco 0  controls.tst_buttons 0  controls.tst_campiInattivi 0
  controls.tst_combos 1  controls.tst_comuneIntero 2  controls.tst_comuneTenuto 0  controls.tst_corpoScorrevole 0
  controls.tst_dopoAutoTab 0  controls.tst_fndBar 0  controls.tst_hNav 0  controls.tst_schede 0  controls.tst_segnalato 0
  controls.tst_slxFormStrade 0  controls.tst_slxModule 0  controls.tst_slxText 0
  controls.tst_slxTextEngine 0  controls.tst_slxgrid 1  controls.tst_tabGriglia 1
  controls.tst_tastiComandi 0  controls.tst_twips 0  controls.tst_typedKeys 0
  controls.tst_unaDomanda 0  controls.tst_valoreDelProgramma 0  controls.tst_valoreTenuto 0
  core.tst_attese 9  core.tst_comando 0  core.tst_dbbuild 2  core.tst_dbclass 22
  core.tst_fileSicuri 6  core.tst_recordset 0  core.tst_rsidioms 0  core.tst_settings 0
  core.tst_strada 0  core.tst_value 0
  corerules.tst_codfisc 0  corerules.tst_comchanged 0  corerules.tst_lookups 0
  corerules.tst_messages 0  corerules.tst_modalclass 0  corerules.tst_regce 0
  corerules.tst_values 0
  designerplugin.tst_designerPlugin 0
  dichiarazione.tst_tracciato 0
  ditte.tst_ditteAnnullata 2  ditte.tst_ditteCollegamento 3  ditte.tst_ditteDalMenu 4
  ditte.tst_ditteIntere 26  ditte.tst_ditteListe 5  ditte.tst_ditteRegistro 27
  ditte.tst_ditteSalvataggi 6  ditte.tst_modello 199  ditte.tst_modelloCodici 251
  ditte.tst_modelloTrasportatori 85  ditte.tst_stradeCodice 2  ditte.tst_stradeRisposte 3
  export.tst_campiscritti 68  export.tst_esportaInUso 3  export.tst_finestre 0
  export.tst_formato 0  export.tst_interruzioni 9  export.tst_limiti 8  export.tst_lista 1
  export.tst_modello 0  export.tst_procedura 4  export.tst_righeOperazioni 1
  export.tst_scrittura 1  export.tst_sezioni 1  export.tst_tool 6
  families.tst_annulla 17  families.tst_annullaPrivati 1  families.tst_campidisabilitati 2
  families.tst_campiinvista 3  families.tst_codiceCambiato 1  families.tst_codiceIntatto 3
  families.tst_codicerimosso 2  families.tst_controparteDalRegistro 1  families.tst_discarica 4
  families.tst_doppioClic 1  families.tst_eliminascheda 1  families.tst_escNellaCella 2
  families.tst_escunita 1  families.tst_esteroDaTastiera 5  families.tst_fuocoDopoBox 29
  families.tst_latiquantita 3
  families.tst_latoControparte 4  families.tst_opzioneCliccata 4  families.tst_origine 6
  families.tst_pannelli 8  families.tst_primaRiga 2  families.tst_risalita 1  families.tst_salvascheda 1
  families.tst_tabCliccato 5  families.tst_tabGriglie 2  families.tst_tabellaTolta 15
  families.tst_tipoTrattamento 3  families.tst_ridigitato 8  families.tst_uscitaPrimoCodice 65
  formclose.tst_digitato 19  formclose.tst_digitatoCasi 38  formclose.tst_domandeNominate 7
  formclose.tst_dopoilrifiuto 2  formclose.tst_modifichenonsalvate 6  formclose.tst_navigatoreNuovo 2
  formclose.tst_unaChiusura 2  formclose.tst_uscitaConCodice 6
  import.tst_campi 2  import.tst_caratteri 7  import.tst_colonnaToltaCorse 2  import.tst_concorrenti 58  import.tst_date 3  import.tst_dettagli 1
  import.tst_discordanti 5  import.tst_famiglie 4  import.tst_finestra 8  import.tst_giro 0
  import.tst_giroSezioni 0  import.tst_imballaggiMetallici 0  import.tst_larghezzeDichiarate 1  import.tst_lettore 0
  import.tst_manuale 1  import.tst_rifiuti 5  import.tst_righeZero 4  import.tst_ritorno 28
  import.tst_ritornoCampiDichiarazione 50  import.tst_ritornoCampiModuliRif 72
  import.tst_ritornoCampiRifiuti 39  import.tst_ritornoCampiSchedaRif 26
  import.tst_ritornoCampiVeicoliImballaggi 53  import.tst_robusto 41  import.tst_run 1
  import.tst_scritture 5  import.tst_scrivibili 1  import.tst_tastiImporta 7
  import.tst_tipiTrattamento 6  import.tst_tool 9  import.tst_verifica 1
  invio.tst_invio_moduli 17  invio.tst_invio_registro 5  invio.tst_invio_rifiuti 9
  invio.tst_invio_schede 11  invio.tst_invio_schermo 7  invio.tst_invio_strumenti 4
  invio.tst_tastoInvio 0
  ordine.tst_ordine_famiglie 51  ordine.tst_ordine_registro 6  ordine.tst_ordine_rifiuti 8
  ordine.tst_ordine_strumenti 1  ordine.tst_tabPagine 46  ordine.tst_ultimoCampo 16
  packaging.tst_imbcore 2  packaging.tst_modimb 1  packaging.tst_sezimb 5
  pdf.tst_document 0  pdf.tst_drawing 1  pdf.tst_format 5  pdf.tst_forms 0  pdf.tst_fulldocument 1
  pdf.tst_images 1  pdf.tst_text 0
  platform.tst_cp1252 0  platform.tst_currency 0  platform.tst_guardiaTasti 1
  platform.tst_inifile 0  platform.tst_itformat 0  platform.tst_localeinfo 0
  platform.tst_msgservice 2  platform.tst_tastoTenuto 0  platform.tst_vb 0
  print.tst_comunicazioni 21  print.tst_dialog 1  print.tst_elenco 1  print.tst_engine 2
  print.tst_formats 0  print.tst_job 2  print.tst_larghezze 7  print.tst_modmg 5
  print.tst_registry 4  print.tst_riepilogo 2  print.tst_rifiuti 5  print.tst_stampaInUso 0
  print.tst_tool 2
  raee.tst_grigliacodici 0  raee.tst_modraee 2  raee.tst_raeecore 5  raee.tst_raeescheda 4
  refdata.tst_refcounts 0  refdata.tst_refintegrity 1
  registry.tst_anagrafiche 10  registry.tst_annoPrecedenteIncompleto 0  registry.tst_dateTenute 3
  registry.tst_larghezzaDichiarata 1
  registry.tst_annoPrecedenteOccupato 16  registry.tst_campoBloccato 1  registry.tst_picklists 12
  registry.tst_recordwindow 1  registry.tst_regolefinestre 4  registry.tst_riempimenti 4
  registry.tst_riepilogo 2  registry.tst_riepilogoGeneri 6  registry.tst_riprovaAnnoPrecedente 9
  registry.tst_sa1 6  registry.tst_sa1AnnoPrecedenteRiprova 2  registry.tst_sa1commands 2
  registry.tst_saaut_logic 0  registry.tst_saaut_window 5  registry.tst_sezric 3
  registry.tst_strade 4  registry.tst_tastiListe 3  registry.tst_tastiSA1 3
  registry.tst_tastiSaAut 1
  schema.tst_shellchanges 1  schema.tst_sqlitetool 2  schema.tst_structure 1  schema.tst_tree 1
  schermo.tst_controparte_tastiera 10  schermo.tst_fineSessione 9  schermo.tst_modulo_mouse 27
  schermo.tst_modulo_tasti 34  schermo.tst_schede_inUso 45
  schermo.tst_sa1_mouse 25  schermo.tst_sa1_tasti 31  schermo.tst_sa1_tastiera 7
  schermo.tst_tenuto 50  schermo.tst_tra_mouse 24  schermo.tst_tra_tasti 26
  shell.tst_domandechiusura 1  shell.tst_formats 1  shell.tst_formswitch 1
  shell.tst_importditte 4  shell.tst_inUsoAvvio 34  shell.tst_inUsoImporta 1
  shell.tst_inUsoRegistra 1  shell.tst_instance 0  shell.tst_linking 39  shell.tst_mainmenu 2
  shell.tst_nonScrivibile 1  shell.tst_registration 4  shell.tst_sessione 0  shell.tst_startup 8
  shell.tst_tastiShell 0
  strade.tst_apriInUso 38  strade.tst_colonnaTolta 7  strade.tst_valoriAltrui 48  strade.tst_famiglie_moduliimb_annulla 8
  strade.tst_famiglie_moduliimb_no 15  strade.tst_famiglie_moduliimb_si 22
  strade.tst_famiglie_moduliraee_no 27  strade.tst_famiglie_moduliraee_si 34
  strade.tst_famiglie_moduliveicoli_no 17  strade.tst_famiglie_moduliveicoli_si 22
  strade.tst_famiglie_moduliveicoliraee_annulla 19  strade.tst_famiglie_raeeimb_no 15
  strade.tst_famiglie_raeeimb_si 25  strade.tst_famiglie_schede_annulla 26
  strade.tst_famiglie_veicoli_no 23  strade.tst_famiglie_veicoli_si 54
  strade.tst_registro_annulla 19  strade.tst_registro_aut_si 27  strade.tst_registro_no 40
  strade.tst_registro_si 21  strade.tst_rifiuti_annulla 22  strade.tst_rifiuti_moduli_no 25
  strade.tst_rifiuti_moduli_si 29  strade.tst_rifiuti_schede_no 19
  strade.tst_rifiuti_schede_si 35  strade.tst_salvaInUso 81  strade.tst_tastiModuliRaeeImb 5
  strade.tst_tastiRegistro 2  strade.tst_tastiRifiuti 4  strade.tst_tastiSchedeCodici 4
  vehicles.tst_codicimodulo 1  vehicles.tst_modveicoli 12  vehicles.tst_vfuscheda 2
  verification.tst_codicinelfile 8  verification.tst_controlli 2  verification.tst_discarica 1
  verification.tst_esportabile 31  verification.tst_etichette 0  verification.tst_generi 1
  verification.tst_imballaggi 1  verification.tst_passaggi 1  verification.tst_raee 1
  verification.tst_rapporto 0  verification.tst_run 11  verification.tst_tool 1
  verification.tst_veicoli 2  verification.tst_window 2
  waste.tst_comuneDigitato 1  waste.tst_int 4  waste.tst_listrif 3  waste.tst_mat 4
  waste.tst_mgrecords 1  waste.tst_mgwindow 10  waste.tst_modcounterpart 1  waste.tst_moddock 3
  waste.tst_moddr 5  waste.tst_modre 1  waste.tst_modrt 3  waste.tst_modte 1
  waste.tst_regolefinestre 5  waste.tst_rif 4  waste.tst_rifkeys 1  waste.tst_riftree 4
  waste.tst_schermoPiccolo 1  waste.tst_sheetdock 2  waste.tst_tastiSchede 3  waste.tst_uoud 1
)

# How far past its expected time a test program may run before ctest stops it (TIMEOUT): this
# many times its time in the table, never less than the floor. A test program's time grows with
# the load of the machine (the table's times are those of two processors running three test
# programs each; on a machine that other work keeps busy each program has a smaller share of a
# processor and waits longer for it at each of its waits), and the bound grows with the work the
# program does: a long sweep has a long bound, a program of a second is stopped after the floor.
# On eight processors held at a load of 46 the programs took up to 14 times their time in the
# table; a program that hangs is still stopped.
set(QUB_MARGINE_DURATA 30)
set(QUB_DURATA_MINIMA 300)

# qub_durata_prevista(test): gives the test its COST and its TIMEOUT (qub_tests calls it for
# each test it adds).
function(qub_durata_prevista prova)
  set(secondi ${QUB_DURATA_IGNOTA})
  list(FIND QUB_DURATE_PREVISTE ${prova} i)
  if(i GREATER_EQUAL 0)
    math(EXPR i "${i} + 1")
    list(GET QUB_DURATE_PREVISTE ${i} secondi)
  endif()
  math(EXPR limite "${secondi} * ${QUB_MARGINE_DURATA}")
  if(limite LESS QUB_DURATA_MINIMA)
    set(limite ${QUB_DURATA_MINIMA})
  endif()
  set_tests_properties(${prova} PROPERTIES COST ${secondi} TIMEOUT ${limite})
endfunction()
