/PROG PROG01
/ATTR
OWNER           = MNEDITOR;
COMMENT         = "";
PROG_SIZE       = 0;
CREATE          = DATE 26-03-07  TIME 14:05:09;
MODIFIED        = DATE 26-03-07  TIME 14:05:09;
FILE_NAME       = ;
VERSION         = 0;
LINE_COUNT      = 54;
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
  19: L P[2] 15 mm/sec FINE ACC20;
  20: PR[6,1]=10.000;
  21: PR[6,2]=20.000;
  22: PR[6,3]=200.000;
  23: PR[6,4]=0.000;
  24: PR[6,5]=-0.000;
  25: PR[6,6]=0.000;
  26: UTOOL[5]=PR[6] ;
  27: L P[3] 15 mm/sec FINE ACC20;
  28: PR[6,1]=0.000;
  29: PR[6,2]=0.000;
  30: PR[6,3]=150.000;
  31: PR[6,4]=0.000;
  32: PR[6,5]=-0.000;
  33: PR[6,6]=0.000;
  34: UTOOL[5]=PR[6] ;
  35: L P[4] 15 mm/sec FINE ACC20;
  36: J P[ 5] 10% FINE;
  37: PR[6,1]=0.000;
  38: PR[6,2]=0.000;
  39: PR[6,3]=150.000;
  40: PR[6,4]=0.000;
  41: PR[6,5]=-0.000;
  42: PR[6,6]=0.000;
  43: UTOOL[5]=PR[6] ;
  44: PR[7,1]=0;
  45: PR[7,2]=0;
  46: PR[7,3]=0;
  47: PR[7,4]=0;
  48: PR[7,5]=0;
  49: PR[7,6]=0;
  50: UFRAME[5]=PR[7] ;
  51: UFRAME_NUM=5;
  52: UTOOL_NUM=5;
  53: ! Path_2
  54: J P[ 6] 10% FINE;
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
	X =   1110.000  mm,	Y =   -200.000  mm,	Z =    400.000  mm,
	W =     90.000 deg,	P =     -0.000 deg,	R =     90.000 deg
};
P[3]{
   GP1:
	UF : 5, UT : 5,
	X =   1120.000  mm,	Y =   -200.000  mm,	Z =    400.000  mm,
	W =     90.000 deg,	P =     -0.000 deg,	R =     90.000 deg
};
P[4]{
   GP1:
	UF : 5, UT : 5,
	X =   1130.000  mm,	Y =   -200.000  mm,	Z =    400.000  mm,
	W =     90.000 deg,	P =     -0.000 deg,	R =     90.000 deg
};
P[5]{
   GP1:
	UF : 5, UT : 5,
	J1 =   10.000 deg,	J2 =  -20.000 deg,	J3 =   30.000 deg,
	J4 =  -40.000 deg,	J5 =   50.000 deg,	J6 =  -60.000 deg
};
P[6]{
   GP1:
	UF : 5, UT : 5,
	J1 =    1.000 deg,	J2 =    2.000 deg,	J3 =    3.000 deg,
	J4 =    4.000 deg,	J5 =    5.000 deg,	J6 =    6.000 deg
};
