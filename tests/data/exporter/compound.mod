MODULE module_1
    PERS tooldata tool1 := [TRUE, [[0, 0, 150], [1, 0, 0, 0]], [1.5, [0, 0, 60], [1, 0, 0, 0], 0, 0, 0]];
    PERS speeddata speed1 := [300, 500, 5000, 1000];
    PERS wobjdata wobj1 := [FALSE, TRUE, "", [[800, -200, 0], [1, 0, 0, 0]], [[0, 0, 0], [1, 0, 0, 0]]];
    PERS robtarget pa := [[500, 0, 300], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]];
    PERS robtarget pb := [[500, 50, 300], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]];

    PROC Side_a()
        movel pa, speed1, z10, tool1, \Wobj := wobj1;
    ENDPROC

    PROC Cell()
        Side_a;
    ENDPROC

    PROC main()
        Cell;
    ENDPROC
ENDMODULE

