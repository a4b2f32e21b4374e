MODULE module_1
    PERS tooldata tool1 := [TRUE, [[0, 0, 150], [1, 0, 0, 0]], [1.5, [0, 0, 60], [1, 0, 0, 0], 0, 0, 0]];
    PERS speeddata speed1 := [300, 500, 5000, 1000];
    PERS wobjdata wobj1 := [FALSE, TRUE, "", [[800, -200, 0], [1, 0, 0, 0]], [[0, 0, 0], [1, 0, 0, 0]]];
    PERS robtarget p4 := [[500, 0, 300], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]];

    PROC Path_2()
        movel p4, speed1, z10, tool1, \Wobj := wobj1;
    ENDPROC

    PROC main()
        Path_2;
    ENDPROC
ENDMODULE

