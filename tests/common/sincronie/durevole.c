/* Linked into a test program that tests the durability of the data (qub_test_durevole):
 * its connections to SQLite keep the normal rule and its syncs with the disk are not
 * limited (sincronie.c). */
int qubTestDurevole = 1;
