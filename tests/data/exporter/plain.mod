MODULE module_1
    PERS tooldata tool1 := [TRUE, [[0, 0, 150], [1, 0, 0, 0]], [1.5, [0, 0, 60], [1, 0, 0, 0], 0, 0, 0]];
    PERS speeddata speed1 := [300, 500, 5000, 1000];
    PERS wobjdata wobj1 := [FALSE, TRUE, "", [[800, -200, 0], [1, 0, 0, 0]], [[0, 0, 0], [1, 0, 0, 0]]];
    PERS robtarget p2 := [[300, 100, 400], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]];

    PROC Path_1()
        movej [[300, 0, 400], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]], speed1, z10, tool1, \Wobj := wobj1;
        movel p2, speed1, fine, tool1, \Wobj := wobj1;
        movec [[350, 150, 400], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]], [[400, 100, 400], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]], speed1, z10, tool1, \Wobj := wobj1;
        moveabsj [[0, 0, 0, 0, 90, 0], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]], speed1, fine, tool1, \Wobj := wobj1;
    ENDPROC

    PROC main()
        Path_1;
    ENDPROC
ENDMODULE

