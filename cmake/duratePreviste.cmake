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
  app.tst_avanzi 0  app.tst_giornaleprotetto 1  app.tst_guasti 5  app.tst_qubtool 13
  app.tst_stampaUccisa 12  app.tst_uscite 18
  bench.tst_bench 5
  codesheets.tst_aspetto 1
  controlpages.tst_propPageDialog 0  controlpages.tst_slxGridCol 0
  controlpages.tst_slxTextChars 0  controlpages.tst_slxTextData 0
  controls.tst_bottoneFuoco 0  controls.tst_buttons 0  controls.tst_campiInattivi 0
  controls.tst_combos 0  controls.tst_comuneIntero 1  controls.tst_corpoScorrevole 0
  controls.tst_dopoAutoTab 0  controls.tst_fndBar 0  controls.tst_hNav 0  controls.tst_schede 0
  controls.tst_slxFormStrade 0  controls.tst_slxModule 0  controls.tst_slxText 0
  controls.tst_slxTextEngine 0  controls.tst_slxgrid 0  controls.tst_tabGriglia 0
  controls.tst_twips 0  controls.tst_typedKeys 0  controls.tst_unaDomanda 0
  controls.tst_valoreDelProgramma 0
  core.tst_comando 0  core.tst_dbbuild 1  core.tst_dbclass 21  core.tst_fileSicuri 6
  core.tst_recordset 0  core.tst_rsidioms 0  core.tst_settings 0  core.tst_value 0
  corerules.tst_codfisc 0  corerules.tst_comchanged 0  corerules.tst_lookups 0
  corerules.tst_messages 0  corerules.tst_modalclass 0  corerules.tst_regce 0
  corerules.tst_values 0
  designerplugin.tst_designerPlugin 0
  dichiarazione.tst_tracciato 0
  export.tst_campiscritti 31  export.tst_esportaInUso 1  export.tst_finestre 0
  export.tst_formato 0  export.tst_interruzioni 5  export.tst_limiti 3  export.tst_lista 0
  export.tst_modello 0  export.tst_procedura 4  export.tst_righeOperazioni 0
  export.tst_scrittura 0  export.tst_sezioni 1  export.tst_tool 4
  families.tst_annulla 6  families.tst_campidisabilitati 1  families.tst_campiinvista 1
  families.tst_codiceCambiato 0  families.tst_codiceIntatto 2  families.tst_codicerimosso 1
  families.tst_controparteDalRegistro 0  families.tst_discarica 2  families.tst_eliminascheda 1
  families.tst_escunita 0  families.tst_esteroDaTastiera 3  families.tst_latiquantita 1
  families.tst_latoControparte 2  families.tst_opzioneCliccata 2  families.tst_origine 5
  families.tst_pannelli 4  families.tst_salvascheda 0  families.tst_tabCliccato 2
  families.tst_tabGriglie 1
  formclose.tst_digitato 16  formclose.tst_digitatoCasi 21  formclose.tst_domandeNominate 3
  formclose.tst_dopoilrifiuto 1  formclose.tst_modifichenonsalvate 5  formclose.tst_unaChiusura 1
  import.tst_campi 3  import.tst_caratteri 3  import.tst_concorrenti 37  import.tst_dettagli 0
  import.tst_discordanti 2  import.tst_famiglie 2  import.tst_finestra 7  import.tst_giro 0
  import.tst_giroSezioni 0  import.tst_imballaggiMetallici 0  import.tst_lettore 0
  import.tst_manuale 0  import.tst_rifiuti 4  import.tst_righeZero 4  import.tst_ritorno 20
  import.tst_ritornoCampiDichiarazione 33  import.tst_ritornoCampiModuliRif 46
  import.tst_ritornoCampiRifiuti 22  import.tst_ritornoCampiSchedaRif 17
  import.tst_ritornoCampiVeicoliImballaggi 39  import.tst_robusto 54  import.tst_run 1
  import.tst_scritture 3  import.tst_scrivibili 1  import.tst_tastiImporta 6  import.tst_tool 5
  import.tst_verifica 1
  invio.tst_invio_moduli 10  invio.tst_invio_registro 3  invio.tst_invio_rifiuti 9
  invio.tst_invio_schede 8  invio.tst_invio_schermo 5  invio.tst_invio_strumenti 4
  invio.tst_tastoInvio 0
  ordine.tst_ordine_famiglie 28  ordine.tst_ordine_registro 13  ordine.tst_ordine_rifiuti 16
  ordine.tst_ordine_strumenti 1  ordine.tst_ultimoCampo 2
  packaging.tst_imbcore 1  packaging.tst_modimb 1  packaging.tst_sezimb 3
  pdf.tst_document 0  pdf.tst_drawing 0  pdf.tst_format 4  pdf.tst_forms 0
  pdf.tst_fulldocument 0  pdf.tst_images 1  pdf.tst_text 0
  platform.tst_cp1252 0  platform.tst_currency 0  platform.tst_guardiaTasti 1
  platform.tst_inifile 0  platform.tst_itformat 0  platform.tst_localeinfo 0
  platform.tst_msgservice 2  platform.tst_vb 0
  print.tst_comunicazioni 14  print.tst_dialog 0  print.tst_elenco 0  print.tst_engine 2
  print.tst_formats 0  print.tst_job 1  print.tst_larghezze 4  print.tst_modmg 3
  print.tst_registry 2  print.tst_riepilogo 1  print.tst_rifiuti 5  print.tst_tool 1
  raee.tst_grigliacodici 0  raee.tst_modraee 2  raee.tst_raeecore 3  raee.tst_raeescheda 3
  refdata.tst_refcounts 0  refdata.tst_refintegrity 0
  registry.tst_anagrafiche 2  registry.tst_annoPrecedenteOccupato 16
  registry.tst_campoBloccato 0  registry.tst_picklists 5  registry.tst_recordwindow 1
  registry.tst_regolefinestre 2  registry.tst_riempimenti 2  registry.tst_riepilogo 1
  registry.tst_riepilogoGeneri 4  registry.tst_riprovaAnnoPrecedente 9  registry.tst_sa1 4
  registry.tst_sa1AnnoPrecedenteRiprova 1  registry.tst_sa1commands 1  registry.tst_saaut_logic 0
  registry.tst_saaut_window 2  registry.tst_sezric 2  registry.tst_strade 3
  registry.tst_tastiListe 0  registry.tst_tastiSA1 0  registry.tst_tastiSaAut 0
  schema.tst_shellchanges 0  schema.tst_sqlitetool 1  schema.tst_structure 1  schema.tst_tree 0
  schermo.tst_fineSessione 7  schermo.tst_modulo_mouse 24  schermo.tst_modulo_tasti 34
  schermo.tst_sa1_mouse 21  schermo.tst_sa1_tasti 32  schermo.tst_tra_mouse 17
  schermo.tst_tra_tasti 28
  shell.tst_domandechiusura 0  shell.tst_formats 0  shell.tst_formswitch 0
  shell.tst_importditte 3  shell.tst_inUsoAvvio 31  shell.tst_inUsoImporta 0
  shell.tst_instance 0  shell.tst_linking 25  shell.tst_mainmenu 1  shell.tst_registration 1
  shell.tst_sessione 0  shell.tst_startup 6  shell.tst_tastiShell 0
  strade.tst_famiglie_moduliimb_annulla 4  strade.tst_famiglie_moduliimb_no 11
  strade.tst_famiglie_moduliimb_si 18  strade.tst_famiglie_moduliraee_no 15
  strade.tst_famiglie_moduliraee_si 21  strade.tst_famiglie_moduliveicoli_no 17
  strade.tst_famiglie_moduliveicoli_si 23  strade.tst_famiglie_moduliveicoliraee_annulla 16
  strade.tst_famiglie_raeeimb_si 24  strade.tst_famiglie_schede_annulla 18
  strade.tst_famiglie_veicoli_no 21  strade.tst_famiglie_raeeimb_no 20  strade.tst_famiglie_veicoli_si 29
  strade.tst_registro_annulla 12  strade.tst_registro_aut_si 20  strade.tst_registro_no 26
  strade.tst_registro_si 19  strade.tst_rifiuti_annulla 16  strade.tst_rifiuti_moduli_no 20
  strade.tst_rifiuti_moduli_si 21  strade.tst_rifiuti_schede_no 17
  strade.tst_rifiuti_schede_si 23
  vehicles.tst_codicimodulo 0  vehicles.tst_modveicoli 11  vehicles.tst_vfuscheda 1
  verification.tst_codicinelfile 3  verification.tst_controlli 1  verification.tst_discarica 0
  verification.tst_esportabile 13  verification.tst_etichette 0  verification.tst_generi 1
  verification.tst_imballaggi 1  verification.tst_passaggi 1  verification.tst_raee 1
  verification.tst_rapporto 0  verification.tst_run 4  verification.tst_tool 1
  verification.tst_veicoli 1  verification.tst_window 1
  waste.tst_comuneDigitato 0  waste.tst_int 1  waste.tst_listrif 2  waste.tst_mat 1
  waste.tst_mgrecords 0  waste.tst_mgwindow 5  waste.tst_modcounterpart 0  waste.tst_moddock 1
  waste.tst_moddr 2  waste.tst_modre 0  waste.tst_modrt 1  waste.tst_modte 0
  waste.tst_regolefinestre 3  waste.tst_rif 2  waste.tst_rifkeys 0  waste.tst_riftree 2
  waste.tst_schermoPiccolo 0  waste.tst_sheetdock 1  waste.tst_tastiSchede 0  waste.tst_uoud 1)

# How far past its expected time a test program may run before ctest stops it (TIMEOUT): this
# many times its time in the table, never less than the floor. A test program's time grows with
# the load of the machine (the table's times are those of two processors running three test
# programs each; on a machine that other work keeps busy each program has a smaller share of a
# processor and waits longer for it at each of its waits), and the bound grows with the work the
# program does: a long sweep has a long bound, a program of a second is stopped after the floor.
# On eight processors held at a load of 46 the sweeps took up to 18 times their time in the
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
