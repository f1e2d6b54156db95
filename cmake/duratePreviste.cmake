# How long the longer test programs take, in seconds (the test command on two processors,
# three test programs a processor). ctest starts the longest first (their COST), so that none
# of them is left running alone at the end while the processors stand idle; the programs
# missing here (a few seconds each) follow in their order. Once a build folder has run the
# tests, ctest orders them by the times it measured itself (Testing/Temporary/CTestCostData.txt);
# this table orders the first run, the one of a clean clone. A new long program goes in the
# table with the time ctest gives it.
set(QUB_DURATE_PREVISTE
  import.tst_ritornoCampiModuliRif 41   import.tst_ritornoCampiVeicoliImballaggi 38
  import.tst_robusto 38                 import.tst_concorrenti 35
  strade.tst_famiglie_schede_no 33      schermo.tst_modulo_tasti 32
  import.tst_ritornoCampiDichiarazione 32  strade.tst_registro_no 30
  schermo.tst_sa1_tasti 29              strade.tst_famiglie_veicoli_si 29
  strade.tst_rifiuti_moduli_si 28       schermo.tst_tra_tasti 26
  strade.tst_rifiuti_schede_si 25       strade.tst_rifiuti_moduli_no 25
  import.tst_ritornoCampiRifiuti 24     export.tst_campiscritti 24
  formclose.tst_digitatoCasi 23         strade.tst_famiglie_moduliraee_si 22
  strade.tst_famiglie_raeeimb_si 21     core.tst_dbclass 21
  strade.tst_famiglie_moduliveicoli_si 20  schermo.tst_modulo_mouse 20
  strade.tst_rifiuti_annulla 19         import.tst_ritornoCampiSchedaRif 19
  strade.tst_registro_si 18             strade.tst_registro_aut_si 18
  app.tst_uscite 18                     schermo.tst_sa1_mouse 17
  import.tst_ritorno 17                 strade.tst_rifiuti_schede_no 17
  strade.tst_famiglie_moduliraee_no 17  strade.tst_famiglie_moduliveicoli_no 17
  registry.tst_annoPrecedenteOccupato 15  strade.tst_famiglie_moduliimb_si 15
  formclose.tst_digitato 15             strade.tst_famiglie_schede_annulla 15
  verification.tst_esportabile 14       schermo.tst_tra_mouse 14
  strade.tst_famiglie_moduliveicoliraee_annulla 13  print.tst_comunicazioni 13
  app.tst_qubtool 12                    app.tst_stampaUccisa 12
  shell.tst_linking 12                  strade.tst_registro_annulla 12
  registry.tst_riprovaAnnoPrecedente 9  waste.tst_mgwindow 8
  strade.tst_famiglie_moduliimb_no 8    import.tst_finestra 7
  families.tst_annulla 7                schermo.tst_fineSessione 7
  import.tst_tastiImporta 6             registry.tst_picklists 6
  shell.tst_startup 6                   core.tst_fileSicuri 6
  app.tst_guasti 5                      bench.tst_bench 5
  export.tst_interruzioni 5             import.tst_caratteri 5
  formclose.tst_domandeNominate 5)

# qub_durata_prevista(test): gives the test its COST when the table has it (qub_tests calls it
# for each test it adds).
function(qub_durata_prevista prova)
  list(FIND QUB_DURATE_PREVISTE ${prova} i)
  if(i GREATER_EQUAL 0)
    math(EXPR i "${i} + 1")
    list(GET QUB_DURATE_PREVISTE ${i} secondi)
    set_tests_properties(${prova} PROPERTIES COST ${secondi})
  endif()
endfunction()
