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
  app.tst_avanzi 1  app.tst_giornaleprotetto 3  app.tst_guasti 9  app.tst_qubtool 14
  app.tst_stampaUccisa 52  app.tst_uscite 25
  bench.tst_bench 22
  codesheets.tst_aspetto 2
  controlpages.tst_propPageDialog 0  controlpages.tst_slxGridCol 1
  controlpages.tst_slxTextChars 0  controlpages.tst_slxTextData 0
  controls.tst_bottoneFuoco 0  controls.tst_buttons 0  controls.tst_campiInattivi 1
  controls.tst_combos 1  controls.tst_comuneIntero 2  controls.tst_corpoScorrevole 0
  controls.tst_dopoAutoTab 0  controls.tst_fndBar 0  controls.tst_hNav 0  controls.tst_schede 0
  controls.tst_slxFormStrade 1  controls.tst_slxModule 0  controls.tst_slxText 0
  controls.tst_slxTextEngine 0  controls.tst_slxgrid 1  controls.tst_tabGriglia 1
  controls.tst_twips 0  controls.tst_typedKeys 0  controls.tst_unaDomanda 0
  controls.tst_valoreDelProgramma 0
  core.tst_comando 0  core.tst_dbbuild 2  core.tst_dbclass 22  core.tst_fileSicuri 6
  core.tst_recordset 0  core.tst_rsidioms 1  core.tst_settings 0  core.tst_strada 0  core.tst_value 0
  corerules.tst_codfisc 0  corerules.tst_comchanged 0  corerules.tst_lookups 0
  corerules.tst_messages 0  corerules.tst_modalclass 1  corerules.tst_regce 0
  corerules.tst_values 0
  designerplugin.tst_designerPlugin 1
  dichiarazione.tst_tracciato 0
  ditte.tst_ditteAnnullata 2  ditte.tst_ditteCollegamento 4  ditte.tst_ditteDalMenu 5
  ditte.tst_ditteListe 6  ditte.tst_ditteRegistro 11  ditte.tst_ditteSalvataggi 7
  export.tst_campiscritti 61  export.tst_esportaInUso 2  export.tst_finestre 0
  export.tst_formato 0  export.tst_interruzioni 13  export.tst_limiti 12  export.tst_lista 1
  export.tst_modello 0  export.tst_procedura 5  export.tst_righeOperazioni 1
  export.tst_scrittura 1  export.tst_sezioni 2  export.tst_tool 6
  families.tst_annulla 19  families.tst_annullaPrivati 2  families.tst_campidisabilitati 2
  families.tst_campiinvista 3  families.tst_codiceCambiato 2  families.tst_codiceIntatto 4
  families.tst_codicerimosso 2  families.tst_controparteDalRegistro 1  families.tst_discarica 4
  families.tst_doppioClic 2  families.tst_eliminascheda 1  families.tst_escNellaCella 3
  families.tst_escunita 1  families.tst_esteroDaTastiera 7  families.tst_latiquantita 3
  families.tst_latoControparte 4  families.tst_opzioneCliccata 4  families.tst_origine 7
  families.tst_pannelli 6  families.tst_primaRiga 2  families.tst_salvascheda 1
  families.tst_tabCliccato 4  families.tst_tabGriglie 2  families.tst_tipoTrattamento 2
  formclose.tst_digitato 33  formclose.tst_digitatoCasi 37  formclose.tst_domandeNominate 7
  formclose.tst_dopoilrifiuto 2  formclose.tst_modifichenonsalvate 6
  formclose.tst_unaChiusura 2
  import.tst_campi 5  import.tst_caratteri 7  import.tst_concorrenti 50  import.tst_dettagli 1
  import.tst_discordanti 6  import.tst_famiglie 5  import.tst_finestra 9  import.tst_giro 1
  import.tst_giroSezioni 1  import.tst_imballaggiMetallici 1  import.tst_lettore 0
  import.tst_manuale 1  import.tst_rifiuti 7  import.tst_righeZero 6  import.tst_ritorno 16
  import.tst_ritornoCampiDichiarazione 48  import.tst_ritornoCampiModuliRif 69
  import.tst_ritornoCampiRifiuti 34  import.tst_ritornoCampiSchedaRif 34
  import.tst_ritornoCampiVeicoliImballaggi 47  import.tst_robusto 70  import.tst_run 1
  import.tst_scritture 5  import.tst_scrivibili 1  import.tst_tastiImporta 7
  import.tst_tipiTrattamento 4  import.tst_tool 8  import.tst_verifica 2
  invio.tst_invio_moduli 17  invio.tst_invio_registro 5  invio.tst_invio_rifiuti 16
  invio.tst_invio_schede 13  invio.tst_invio_schermo 11  invio.tst_invio_strumenti 4
  invio.tst_tastoInvio 0
  ordine.tst_ordine_famiglie 8  ordine.tst_ordine_registro 2  ordine.tst_ordine_rifiuti 3
  ordine.tst_ordine_strumenti 1  ordine.tst_tabPagine 15  ordine.tst_ultimoCampo 4
  packaging.tst_imbcore 3  packaging.tst_modimb 2  packaging.tst_sezimb 5
  pdf.tst_document 1  pdf.tst_drawing 2  pdf.tst_format 5  pdf.tst_forms 1
  pdf.tst_fulldocument 2  pdf.tst_images 4  pdf.tst_text 1
  platform.tst_cp1252 0  platform.tst_currency 0  platform.tst_guardiaTasti 1
  platform.tst_inifile 0  platform.tst_itformat 0  platform.tst_localeinfo 0
  platform.tst_msgservice 2  platform.tst_tastoTenuto 0  platform.tst_vb 0
  print.tst_comunicazioni 47  print.tst_dialog 2  print.tst_elenco 2  print.tst_engine 5
  print.tst_formats 0  print.tst_job 4  print.tst_larghezze 13  print.tst_modmg 11
  print.tst_registry 6  print.tst_riepilogo 2  print.tst_rifiuti 17  print.tst_stampaInUso 1
  print.tst_tool 3
  raee.tst_grigliacodici 0  raee.tst_modraee 3  raee.tst_raeecore 5  raee.tst_raeescheda 3
  refdata.tst_refcounts 1  refdata.tst_refintegrity 1
  registry.tst_anagrafiche 3  registry.tst_annoPrecedenteOccupato 16
  registry.tst_campoBloccato 1  registry.tst_picklists 12  registry.tst_recordwindow 1
  registry.tst_regolefinestre 4  registry.tst_riempimenti 3  registry.tst_riepilogo 2
  registry.tst_riepilogoGeneri 13  registry.tst_riprovaAnnoPrecedente 10  registry.tst_sa1 8
  registry.tst_sa1AnnoPrecedenteRiprova 2  registry.tst_sa1commands 3
  registry.tst_saaut_logic 0  registry.tst_saaut_window 5  registry.tst_sezric 3
  registry.tst_strade 7  registry.tst_tastiListe 1  registry.tst_tastiSA1 1
  registry.tst_tastiSaAut 1
  schema.tst_shellchanges 1  schema.tst_sqlitetool 6  schema.tst_structure 1  schema.tst_tree 1
  schermo.tst_fineSessione 12  schermo.tst_modulo_mouse 47  schermo.tst_modulo_tasti 55
  schermo.tst_sa1_mouse 45  schermo.tst_sa1_tasti 51  schermo.tst_sa1_tastiera 15  schermo.tst_tenuto 70
  schermo.tst_tra_mouse 43  schermo.tst_tra_tasti 46
  shell.tst_domandechiusura 1  shell.tst_formats 1  shell.tst_formswitch 1
  shell.tst_importditte 5  shell.tst_inUsoAvvio 32  shell.tst_inUsoImporta 1
  shell.tst_inUsoRegistra 1  shell.tst_instance 1  shell.tst_linking 25  shell.tst_mainmenu 2
  shell.tst_registration 2  shell.tst_sessione 1  shell.tst_startup 7  shell.tst_tastiShell 1
  strade.tst_famiglie_moduliimb_annulla 14  strade.tst_famiglie_moduliimb_no 26
  strade.tst_famiglie_moduliimb_si 32  strade.tst_famiglie_moduliraee_no 30
  strade.tst_apriInUso 25  strade.tst_famiglie_moduliraee_si 32  strade.tst_famiglie_moduliveicoli_no 16
  strade.tst_famiglie_moduliveicoli_si 45  strade.tst_famiglie_moduliveicoliraee_annulla 19
  strade.tst_famiglie_raeeimb_no 27  strade.tst_famiglie_raeeimb_si 21
  strade.tst_famiglie_schede_annulla 28  strade.tst_famiglie_veicoli_no 32
  strade.tst_famiglie_veicoli_si 61  strade.tst_registro_annulla 20
  strade.tst_registro_aut_si 30  strade.tst_registro_no 59  strade.tst_registro_si 34
  strade.tst_rifiuti_annulla 11  strade.tst_rifiuti_moduli_no 24
  strade.tst_rifiuti_moduli_si 55  strade.tst_rifiuti_schede_no 28
  strade.tst_rifiuti_schede_si 57  strade.tst_salvaInUso 50
  vehicles.tst_codicimodulo 1  vehicles.tst_modveicoli 12  vehicles.tst_vfuscheda 2
  verification.tst_codicinelfile 17  verification.tst_controlli 2  verification.tst_discarica 1
  verification.tst_esportabile 32  verification.tst_etichette 0  verification.tst_generi 1
  verification.tst_imballaggi 2  verification.tst_passaggi 1  verification.tst_raee 2
  verification.tst_rapporto 0  verification.tst_run 4  verification.tst_tool 2
  verification.tst_veicoli 2  verification.tst_window 2
  waste.tst_comuneDigitato 1  waste.tst_int 1  waste.tst_listrif 3  waste.tst_mat 3
  waste.tst_mgrecords 1  waste.tst_mgwindow 10  waste.tst_modcounterpart 1  waste.tst_moddock 3
  waste.tst_moddr 2  waste.tst_modre 2  waste.tst_modrt 4  waste.tst_modte 2
  waste.tst_regolefinestre 5  waste.tst_rif 5  waste.tst_rifkeys 1  waste.tst_riftree 5
  waste.tst_schermoPiccolo 1  waste.tst_sheetdock 2  waste.tst_tastiSchede 1  waste.tst_uoud 2)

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
