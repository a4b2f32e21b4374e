/PROG PROG01
/ATTR
OWNER           = MNEDITOR;
COMMENT         = "";
PROG_SIZE       = 0;
CREATE          = DATE 26-03-07  TIME 14:05:09;
MODIFIED        = DATE 26-03-07  TIME 14:05:09;
FILE_NAME       = ;
VERSION         = 0;
LINE_COUNT      = 21;
MEMORY_SIZE     = 0;
PROTECT         = READ_WRITE;
TCD:  STACK_SIZE        = 0,
      TASK_PRIORITY     = 50,
      TIME_SLICE        = 0,
      BUSY_LAMP_OFF     = 0,
      ABORT_REQUEST     = 0,
      PAUSE_REQUEST     = 0;
DEFAULT_GROUP   = 1,*,*,*,*;
CONTROL_CODE    = 00000000 00000000;
LOCAL_REGISTERS = 0,0,0;
/MN
   1: PR[6,1]=0.000;
   2: PR[6,2]=0.000;
   3: PR[6,3]=150.000;
   4: PR[6,4]=0.000;
   5: PR[6,5]=-0.000;
   6: PR[6,6]=0.000;
   7: UTOOL[5]=PR[6] ;
   8: PR[7,1]=0;
   9: PR[7,2]=0;
  10: PR[7,3]=0;
  11: PR[7,4]=0;
  12: PR[7,5]=0;
  13: PR[7,6]=0;
  14: UFRAME[5]=PR[7] ;
  15: UFRAME_NUM=5;
  16: UTOOL_NUM=5;
  17: ! Path_1
  18: J P[ 1] 10% FINE;
  19: J P[2] 100 mm/sec FINE ACC20;
  20: L P[3] 15 mm/sec FINE ACC20;
  21: J P[ 4] 10% FINE;
/POS
P[1]{
   GP1:
	UF : 5, UT : 5,
	J1 =   10.000 deg,	J2 =  -20.000 deg,	J3 =   30.000 deg,
	J4 =  -40.000 deg,	J5 =   50.000 deg,	J6 =  -60.000 deg
};
P[2]{
   GP1:
	UF : 5, UT : 5,
	X =   1100.000  mm,	Y =   -200.000  mm,	Z =    400.000  mm,
	W =     90.000 deg,	P =     -0.000 deg,	R =     90.000 deg
};
P[3]{
   GP1:
	UF : 5, UT : 5,
	X =   1100.000  mm,	Y =   -100.000  mm,	Z =    400.000  mm,
	W =     90.000 deg,	P =     -0.000 deg,	R =     90.000 deg
};
P[4]{
   GP1:
	UF : 5, UT : 5,
	J1 =    0.000 deg,	J2 =    0.000 deg,	J3 =    0.000 deg,
	J4 =    0.000 deg,	J5 =   90.000 deg,	J6 =    0.000 deg
};
